#pragma once
// PlayButton: the main menu's play button. A click blocks the menu's input, hides the
// button's image, plays the exit animations of the store and vibration buttons, and
// `_waitTime` seconds later opens the gameplay panel with the menu usable again.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace kelvane {

class PlayButton : public engine::Component {
public:
    ENGINE_COMPONENT(PlayButton)

    void Visit(engine::FieldVisitor& v) override;
    /// Listens to `_button` (or, when empty, the Button on the same object).
    void Awake() override;
    /// Lets input through `_canvasGroup`.
    void OnEnable() override;
    void OnDestroy() override;

    /// The click (see the top of this file).
    void ShowPanel();

private:
    engine::Routine ShowPanelRoutine();
    void SetInputAllowed(bool allowed);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Graphic> _buttonGraphic;
    float _waitTime = 0.5f;
    engine::Ref<engine::Animator> _store;
    std::string _storeAnimId = "ShopExit";
    engine::Ref<engine::Animator> _vibro;
    std::string _vibroAnimId = "ButtonExit";

    engine::EventToken _clickToken = 0;
    engine::RoutineHandle _routine = 0;
};

}  // namespace kelvane
