#pragma once
// CloseChestsButton: leaves the chest room for the game: the level the profile names is
// loaded (when the scene has a level starter) and the gameplay panel opens.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace kelvane {

class CloseChestsButton : public engine::Component {
public:
    ENGINE_COMPONENT(CloseChestsButton)

    /// Declares _button.
    void Visit(engine::FieldVisitor& v) override;
    /// Listens to the clicks of `_button`.
    void Awake() override;
    void OnDestroy() override;

    /// Loads the level and opens the gameplay panel.
    void OnClick();

private:
    engine::Ref<engine::Button> _button;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
