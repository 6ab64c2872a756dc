/*
 * Turns a list of callbacks into the reward of one video. Init builds the list with the caller's
 * callback first and the button's own hiding behind it, and a click passes a copy of that list to
 * the ad service.
 */
#include "game/chest/add_keys_button.h"

#include <string>
#include <utility>

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/chest/chest_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(AddKeysButton);
ENGINE_REGISTER_METHOD(AddKeysButton, OnClicked);

void AddKeysButton::Visit(engine::FieldVisitor& v) {
    v.Field("_controller", _controller);
    v.Field("_text", _text);
}

void AddKeysButton::Init(Action actions, int keys) {
    if (engine::Label* text = _text.Get()) text->SetText("Get +" + std::to_string(keys));
    // Emptied first, so a later Init replaces the old reward instead of adding a second one to it.
    _actions.clear();
    AddAction(std::move(actions));
    // The ad service keeps a copy of this callback, so it holds a Ref and checks it when the
    // reward arrives.
    const engine::Ref<AddKeysButton> self(this);
    AddAction([self] {
        if (AddKeysButton* button = self.Get()) button->Success();
    });
    OnInitialize.Raise();
}

void AddKeysButton::AddAction(Action value) {
    _actions.push_back(std::move(value));
}

void AddKeysButton::OnClicked() {
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Warning("Rewarded video not available");
        return;
    }
    // The callbacks as they stand now: a later Init does not change this video's reward.
    ads->ShowRewardedVideo([actions = _actions] {
        for (const Action& action : actions)
            if (action) action();
    });
}

void AddKeysButton::Success() {
    Owner().SetActive(false);
}

}  // namespace kelvane
