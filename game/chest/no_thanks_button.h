#pragma once
// NoThanksButton: declines another batch of keys and leaves the chest display.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kelvane {

class ChestController;

class NoThanksButton : public engine::Component {
public:
    ENGINE_COMPONENT(NoThanksButton)

    /// Declares _controller.
    void Visit(engine::FieldVisitor& v) override;
    /// Deactivates the chest room's object; the room then tears itself down.
    void OnClicked();

private:
    engine::Ref<ChestController> _controller;
};

}  // namespace kelvane
