#include "game/screens/loading.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_visitor.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "game/ads/ad_network_provider.h"
#include "game/ads/ads_manager.h"
#include "game/ads/advertising.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Loading);

namespace {
// Phones above this API level get haptics on by default.
constexpr int kVibrationApiLevel = 25;
}  // namespace

void Loading::Visit(engine::FieldVisitor& v) {
    v.Field("_sceneToLoad", _sceneToLoad);
    v.Field("_privacyPolicy", _privacyPolicy);
    v.Field("_advertising", _advertising);
    v.Field("_skeletalGraphic", _skeletalGraphic);
}

void Loading::Start() {
    engine::Time::SetTargetFrameRate(60);
    PrefsInt& launches = Saves::AppLaunches();
    if (launches.Value() <= 0)
        Saves::VibrationSetting().SetValue(engine::DeviceInfo::ApiLevel() > kVibrationApiLevel ? 1
                                                                                               : 0);
    launches.Add(1);
    // The end of the first animation is known before the loading routine looks at it.
    _timeAnimationEnds = engine::Time::GetTime();
    StartRoutine(AnimationRoutine());
    StartRoutine(LoadingRoutine());
}

engine::Routine Loading::AnimationRoutine() {
    engine::SkeletonAnimation* skeleton = _skeletalGraphic.Get();
    if (!skeleton) co_return;
    skeleton->SetAnimation(0, kLoadingAnimation, false);
    _timeAnimationEnds = engine::Time::GetTime() + skeleton->CurrentDuration(0);
    // Awaited as a named local: GCC 12 destroys a lambda temporary in a co_await operand
    // twice.
    engine::WaitUntil animationEnded([this] { return engine::Time::GetTime() >= _timeAnimationEnds; });
    co_await animationEnded;
    if (engine::SkeletonAnimation* s = _skeletalGraphic.Get()) s->SetAnimation(0, kIdleAnimation, true);
}

engine::Routine Loading::LoadingRoutine() {
    // The loading screen is shown first; the game scene loads behind it from the next frame,
    // its file read and parsed on a helper thread meanwhile.
    engine::SceneFileLoader::ReadAhead(_sceneToLoad);
    co_await engine::NextFrame{};
    auto load = engine::World::LoadSceneAsync(_sceneToLoad, true);
    // Waits are named locals: GCC 12 destroys a lambda temporary in a co_await operand twice.
    engine::WaitUntil loaded([load] { return load->isDone; });
    co_await loaded;
    if (load->failed) {
        engine::Log::Error("Loading: the scene \"" + _sceneToLoad + "\" did not load");
        co_return;
    }
    if (engine::Time::GetTime() < _timeAnimationEnds) {
        engine::WaitUntil animationEnded(
            [this] { return engine::Time::GetTime() >= _timeAnimationEnds; });
        co_await animationEnded;
    }

    if (Saves::PrivacyPolicy().Value() != 1) {
        if (engine::SceneObject* dialog = _privacyPolicy.Get()) dialog->SetActive(true);
        engine::WaitUntil accepted([] { return Saves::PrivacyPolicy().Value() == 1; });
        co_await accepted;
        if (engine::SceneObject* dialog = _privacyPolicy.Get()) dialog->SetActive(false);
    }
    if (engine::SceneObject* ads = _advertising.Get()) ads->SetActive(true);
    co_await engine::NextFrame{};

    AdsManager::InitInterstitialAndBanner();
    co_await engine::NextFrame{};

    if (Advertising* ads = Advertising::Instance())
        ads->ValidateIntegration();
    else
        AdNetworkProvider::Get()->ValidateIntegration();
    if (engine::Scene* own = Owner().GetScene()) engine::World::UnloadSceneAsync(own->Name());
}

}  // namespace kelvane
