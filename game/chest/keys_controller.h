#pragma once
// Chest.KeysController: a row of key indicator objects.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane::chest {

class KeysController : public engine::Component {
public:
    ENGINE_COMPONENT_AS("Chest.KeysController")

    /// Declares _keys.
    void Visit(engine::FieldVisitor& v) override;
    /// Deactivates every indicator, then activates the first keyNumbers of them (all of
    /// them when there are fewer; none for 0 or less).
    void Initialize(int keyNumbers);

private:
    std::vector<engine::Ref<engine::SceneObject>> _keys;
};

}  // namespace kelvane::chest
