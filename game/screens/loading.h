#pragma once
// Loading: the start-up screen of the loading scene.
//
// When it starts it sets the frame rate to 60, applies the first-launch defaults (while
// Saves::AppLaunches() is 0 or less: haptics on when the device's API level is above 25,
// else off), counts the launch, and runs two routines side by side:
// - the animation: "loading" once on track 0 of `_skeletalGraphic`, then "loading_idle"
//   looping;
// - the loading: `_sceneToLoad` is loaded additively; once it is in and the first
//   animation has played to its end, the privacy dialog `_privacyPolicy` is shown until
//   Saves::PrivacyPolicy() is 1 (only on launches before it was ever accepted); then the
//   `_advertising` object is activated, one frame later the banner and the first
//   interstitial are requested (AdsManager), one frame after that the network is asked
//   to check its integration and the loading scene is unloaded with all its objects.
// A game scene that fails to load is logged and the loading screen stays.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SkeletonAnimation;
}

namespace kelvane {

class Loading : public engine::Component {
public:
    ENGINE_COMPONENT(Loading)

    /// Animation names on the loading skeleton.
    static constexpr const char* kLoadingAnimation = "loading";
    static constexpr const char* kIdleAnimation = "loading_idle";

    void Visit(engine::FieldVisitor& v) override;
    void Start() override;

    /// Game time (seconds) at which the first loading animation ends.
    double TimeAnimationEnds() const { return _timeAnimationEnds; }

private:
    engine::Routine AnimationRoutine();
    engine::Routine LoadingRoutine();

    std::string _sceneToLoad;
    engine::Ref<engine::SceneObject> _privacyPolicy;
    engine::Ref<engine::SceneObject> _advertising;
    engine::Ref<engine::SkeletonAnimation> _skeletalGraphic;
    double _timeAnimationEnds = 0.0;
};

}  // namespace kelvane
