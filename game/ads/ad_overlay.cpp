/*
 * Copies the simulated network's presentation into the overlay's objects. OnEnable and LateUpdate
 * both go through Refresh, which works everything out again from the network and keeps no state
 * between frames. Presses travel the other way, straight to the network, and show on screen only
 * through a later Refresh.
 */
#include "game/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/simulated_ad_network.h"
#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_network_provider.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(AdOverlay);
ENGINE_REGISTER_METHOD(AdOverlay, PressClose);
ENGINE_REGISTER_METHOD(AdOverlay, PressBanner);

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    // Refresh calls this every frame, so SetActive is called only on a real change. An empty
    // reference is ignored.
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void AdOverlay::Visit(engine::FieldVisitor& v) {
    v.Field("_videoCover", _videoCover);
    v.Field("_videoCountdown", _videoCountdown);
    v.Field("_videoProgress", _videoProgress);
    v.Field("_interstitialCover", _interstitialCover);
    v.Field("_bannerScreen", _bannerScreen);
    v.Field("_bannerStrip", _bannerStrip);
}

void AdOverlay::OnEnable() {
    Refresh();
}

void AdOverlay::LateUpdate() {
    Refresh();
}

std::shared_ptr<engine::SimulatedAdNetwork> AdOverlay::Network() const {
    // Get makes the default network if there is none yet. The cast gives null for any other kind
    // of network, so callers must test the result.
    return std::dynamic_pointer_cast<engine::SimulatedAdNetwork>(AdNetworkProvider::Get());
}

std::string AdOverlay::CountdownText(double secondsLeft) {
    // With 2.1 seconds left this gives "3". A negative remainder is clamped first and gives "0".
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, secondsLeft))));
}

void AdOverlay::Refresh() {
    const std::shared_ptr<engine::SimulatedAdNetwork> network = Network();
    // With no simulated network a default presentation takes its place, so the code below hides
    // things in the usual way and needs no separate branch.
    const engine::AdPresentation p = network ? network->Presentation() : engine::AdPresentation{};

    SetShown(_videoCover, p.videoShowing);
    if (p.videoShowing) {
        if (engine::Label* label = _videoCountdown.Get())
            label->SetText(CountdownText(p.videoSecondsLeft));
        // A 30 second video with 12 seconds left fills 1 - 12/30 = 0.6 of the bar. A length of
        // zero would divide by zero, so the bar is shown full instead.
        if (engine::Image* bar = _videoProgress.Get())
            bar->SetFillAmount(p.videoSeconds > 0.0
                                   ? static_cast<float>(1.0 - p.videoSecondsLeft / p.videoSeconds)
                                   : 1.0f);
    }
    SetShown(_interstitialCover, p.interstitialShowing);
    SetShown(_bannerScreen, p.bannerScreenShowing);

    engine::RectTransform* strip = _bannerStrip.Get();
    if (!strip) return;
    // A banner with no height counts as hidden, and its layout is then skipped.
    const bool bannerShown = p.bannerShown && p.bannerHeightFraction > 0.0f;
    SetShown(engine::Ref<engine::SceneObject>(&strip->Owner()), bannerShown);
    if (!bannerShown) return;
    const engine::Canvas* canvas = strip->RootCanvas();
    // A canvas 1920 units high with a fraction of 0.1 gives a strip of 192 units.
    const float height = canvas ? canvas->CanvasSize().y * p.bannerHeightFraction : 0.0f;
    const bool top = p.bannerPosition == engine::BannerPosition::Top;
    // One y value, 1 for the top and 0 for the bottom, goes into all three leading points, so the
    // strip sits against that edge. Its x values run from 0 to 1 to cover the full width.
    strip->Set({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
               {0.0f, 0.0f}, {0.0f, height});
}

void AdOverlay::PressClose() {
    if (auto network = Network()) network->PressClose();
}

void AdOverlay::PressBanner() {
    if (auto network = Network()) network->PressBanner();
}

}  // namespace kelvane
