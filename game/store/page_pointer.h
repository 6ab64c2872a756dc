#pragma once
// PagePointer: one dot of the store's row of page pointers; lit while its page shows.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class PagePointer : public engine::Component {
public:
    ENGINE_COMPONENT(PagePointer)

    /// Declares _on, the object shown while the pointer is lit.
    void Visit(engine::FieldVisitor& v) override;

    /// Lights the pointer (shows `_on`).
    void Enable();
    /// Puts the pointer out (hides `_on`).
    void Disable();
    /// True when `_on` is itself active.
    bool IsActive() const;

private:
    engine::Ref<engine::SceneObject> _on;
};

}  // namespace kelvane
