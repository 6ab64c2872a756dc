/*
 * Runs the gift's authored step lists, one at a time, as routines on this component. The three
 * public methods differ only in the list they hand to Play, which stops the current one first.
 * Disabling the gift also switches the randomizer off, so activating it later counts as a fresh
 * enable.
 */
#include "game/win/win_screen_gift_component.h"

#include "engine/core/scene_object.h"
#include "game/screens/sequence_runner.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenGiftComponent);

void WinScreenGiftComponent::Visit(engine::FieldVisitor& v) {
    v.Field("_giftRandomizer", _giftRandomizer);
    v.Field("_showGiftSequences", _showGiftSequences);
    v.Field("_openGiftSequences", _openGiftSequences);
    v.Field("_fastGiftSequences", _fastGiftSequences);
}

void WinScreenGiftComponent::OnDisable() {
    if (engine::SceneObject* randomizer = _giftRandomizer.Get()) randomizer->SetActive(false);
}

void WinScreenGiftComponent::ShowGift() {
    Play(_showGiftSequences);
}

void WinScreenGiftComponent::OpenGift() {
    Play(_openGiftSequences);
}

void WinScreenGiftComponent::FastOpenGift() {
    Play(_fastGiftSequences);
}

// Takes the list by reference because its unique_ptr steps cannot be copied.
void WinScreenGiftComponent::Play(Steps& steps) {
    // The sequence and the steps it started all run on this component.
    StopAllRoutines();
    SequenceRunner::Start(*this, steps);
}

}  // namespace kelvane
