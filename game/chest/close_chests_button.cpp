/*
 * Turns a click on the referenced button into a return to the game; the listener is held from
 * Awake() until OnDestroy().
 */
#include "game/chest/close_chests_button.h"

#include "engine/content/field_visitor.h"
#include "engine/ui/button.h"
#include "game/win/back_to_game.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(CloseChestsButton);

void CloseChestsButton::Visit(engine::FieldVisitor& v) {
    v.Field("_button", _button);
}

void CloseChestsButton::Awake() {
    // With no button set nothing is subscribed and _clickToken stays 0.
    if (engine::Button* button = _button.Get())
        _clickToken = button->OnClick().AddListener([this] { OnClick(); });
}

void CloseChestsButton::OnDestroy() {
    // The button may live on another object and outlive this component.
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveListener(_clickToken);
    // Back to the initial value, so no stale token is kept.
    _clickToken = 0;
}

void CloseChestsButton::OnClick() {
    BackToGame::LoadLevelAndPlay();
}

}  // namespace kelvane
