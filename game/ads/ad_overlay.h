#pragma once
// AdOverlay: shows what the simulated ad network presents, on a canvas of its own above
// every other, and passes the player's taps back to the network.
//
// Each frame (LateUpdate) it reads the network's presentation: the rewarded video's cover
// with its countdown and progress, the interstitial's cover, the banner's page, and the
// banner strip sized to its share of the screen at the bottom or the top. Everything is
// hidden while the game talks to another network (a real SDK draws its own adverts).
// PressClose() and PressBanner() are bound to the overlay's buttons in content.
#include <memory>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Label;
class RectTransform;
class SimulatedAdNetwork;
}  // namespace engine

namespace kelvane {

class AdOverlay : public engine::Component {
public:
    ENGINE_COMPONENT(AdOverlay)

    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    /// The close button of a cover: ends the video early (no reward) or closes the
    /// interstitial or the banner's page.
    void PressClose();
    /// A tap on the banner strip: opens the banner's page.
    void PressBanner();

    /// The countdown text for the seconds left of a video ("3": whole seconds, rounded up).
    static std::string CountdownText(double secondsLeft);

private:
    std::shared_ptr<engine::SimulatedAdNetwork> Network() const;
    void Refresh();

    engine::Ref<engine::SceneObject> _videoCover;
    engine::Ref<engine::Label> _videoCountdown;
    engine::Ref<engine::Image> _videoProgress;
    engine::Ref<engine::SceneObject> _interstitialCover;
    engine::Ref<engine::SceneObject> _bannerScreen;
    engine::Ref<engine::RectTransform> _bannerStrip;
};

}  // namespace kelvane
