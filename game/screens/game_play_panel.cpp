/*
 * Drives the play screen from events: OnEnable subscribes to coins, buttons and level events, and
 * OnDisable undoes it. Two timed flows hang on those events. The tutorial hint waits, then loops
 * until a level start or the back button stops it; the skip button waits on a wall-clock timestamp
 * that outlives disabling. Each flow keeps routine handles, where 0 means not running, so a handle
 * must be cleared when its routine ends or is stopped.
 */
#include "game/screens/game_play_panel.h"

#include <cstdio>
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/foundation/common_routines.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_starter.h"
#include "game/screens/open_panel_button.h"
#include "game/screens/sequence_runner.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(GamePlayPanel);

namespace {
// Seconds as a plain number: "2", "2.5".
std::string PlainNumber(float value) {
    // As a stream prints it (six significant digits), without a stream's locale set-up.
    char text[32];
    // Six significant digits keep the text short: even a sign and an exponent, as in
    // "-1.17549e-38", fit well within 32 characters.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

void GamePlayPanel::Visit(engine::FieldVisitor& v) {
    v.Field("_coinsValueText", _coinsValueText);
    v.Field("_skipBtn", _skipBtn);
    v.Field("_backButton", _backButton);
    v.Field("_tutorSequence", _tutorSequence);
    v.Field("_skeletalObject", _skeletalObject);
}

ProfileData* GamePlayPanel::Profile() const {
    MainManager* manager = _mainManager.Get();
    // Without a manager there is no profile, and ProcessTutorial then starts no hint.
    return manager ? &manager->GetProfile().Data() : nullptr;
}

void GamePlayPanel::Awake() {
    _levelStarter.Reset(engine::SceneObject::FindObjectOfType<LevelStarter>(true));
    _mainManager.Reset(MainManager::Instance());
}

void GamePlayPanel::OnEnable() {
    PrefsInt& coins = Saves::SoftCurrency();
    _coinsToken = coins.OnChanged.Subscribe([this](int value) { UpdateCoins(value); });
    if (engine::Button* skip = _skipBtn.Get()) {
        // Remembers the button that was actually subscribed to, so OnDisable removes the listener
        // from that one even if _skipBtn has changed by then.
        _subscribedSkip.Reset(skip);
        _skipClickToken = skip->OnClick().AddListener([this] { OnSkip(); });
    }
    _levelStartedToken = Level::OnLevelStarted.Subscribe([this] { OnLevelStarted(); });
    _levelEndedToken = Level::OnLevelEnded.Subscribe([this](bool win) { OnLevelEnded(win); });
    _ballRestartedToken = LevelManager::OnBallRestarted.Subscribe([this] { OnBallRestarted(); });
    if (OpenPanelButton* back = _backButton.Get()) {
        _subscribedBack.Reset(back);
        _backToken = back->OnShowPanel.Subscribe([this] { OnBack(); });
    }

    engine::Log::Info("Level loaded");
    ProcessTutorial();
    // The wait was stopped with the panel; the skip button still shows on time.
    if (_skipBtnTimerStarted) StartSkipWait();
    // Fills the label directly, because the balance may have changed while the panel was disabled
    // and unsubscribed.
    UpdateCoins(coins.Value());
}

void GamePlayPanel::OnDisable() {
    Saves::SoftCurrency().OnChanged.Unsubscribe(_coinsToken);
    if (engine::Button* skip = _subscribedSkip.Get()) skip->OnClick().RemoveListener(_skipClickToken);
    Level::OnLevelStarted.Unsubscribe(_levelStartedToken);
    Level::OnLevelEnded.Unsubscribe(_levelEndedToken);
    LevelManager::OnBallRestarted.Unsubscribe(_ballRestartedToken);
    if (OpenPanelButton* back = _subscribedBack.Get()) back->OnShowPanel.Unsubscribe(_backToken);
    // Cleared along with the remembered buttons, so no stale token is left for the next enable.
    _coinsToken = _skipClickToken = _levelStartedToken = _levelEndedToken = 0;
    _ballRestartedToken = _backToken = 0;
    _subscribedSkip.Reset();
    _subscribedBack.Reset();
    // The engine stops the routines of a disabled component.
    _skipWaitRoutine = _waitTutorSequenceRoutine = _playTutorSequenceRoutine = 0;
}

void GamePlayPanel::UpdateCoins(int value) {
    if (engine::Label* text = _coinsValueText.Get()) text->SetText(std::to_string(value));
}

// ---- Tutorial hint --------------------------------------------------------------------

void GamePlayPanel::ProcessTutorial() {
    const ProfileData* profile = Profile();
    // Level 2 gets no hint and level 3 does. Returning here also leaves a wait that is already
    // running untouched.
    if (!profile || profile->Level() < TutorialHintLevelFrom) return;
    const float wait = GameConstants::WaitForTutorPart2Secs;
    engine::Log::Info("Waiting " + PlainNumber(wait) + " secs to start tutorial seq");
    // One hint at a time: a new ball while the wait runs starts it over.
    StopRoutine(_waitTutorSequenceRoutine);
    _waitTutorSequenceRoutine = StartRoutine(CommonRoutines::WaitSecs(wait, [this] {
        // The wait is over, so its handle is cleared first; TutorialRunning then depends on the
        // loop alone.
        _waitTutorSequenceRoutine = 0;
        StartTutorialSequence();
    }));
}

void GamePlayPanel::StartTutorialSequence() {
    engine::Log::Info("Starting tutorial sequence");
    if (engine::SceneObject* hint = _skeletalObject.Get()) hint->SetActive(true);
    // An earlier loop is stopped first, or two loops would play the same step objects at once.
    StopRoutine(_playTutorSequenceRoutine);
    _playTutorSequenceRoutine = StartRoutine(TutorialLoop());
}

engine::Routine GamePlayPanel::TutorialLoop() {
    for (;;) {
        // Noted before the run to tell whether the whole list finished within a single frame.
        const std::int64_t started = engine::Time::FrameCount();
        co_await SequenceRunner::Run(*this, _tutorSequence);
        // A list whose steps all end at once must not spin inside one frame.
        if (engine::Time::FrameCount() == started) co_await engine::NextFrame{};
    }
}

void GamePlayPanel::StopTutorAnimation() {
    StopRoutine(_waitTutorSequenceRoutine);
    StopRoutine(_playTutorSequenceRoutine);
    // TutorialRunning reads both handles, so they must be zero once the routines are stopped.
    _waitTutorSequenceRoutine = _playTutorSequenceRoutine = 0;
    if (engine::SceneObject* hint = _skeletalObject.Get()) hint->SetActive(false);
}

// ---- Skip button ----------------------------------------------------------------------

void GamePlayPanel::StartSkipWait() {
    StopRoutine(_skipWaitRoutine);
    _skipWaitRoutine = 0;
    // Only the remaining time is waited for. If the show time were 10 s, a panel enabled again 7 s
    // after the timestamp would wait 3 s more, and one enabled after 12 s would show the button at
    // once.
    const float elapsed = static_cast<float>(engine::WallClock::Seconds() - _skipBtnTimestamp);
    if (elapsed < GameConstants::SkipBtnShowTime)
        _skipWaitRoutine = StartRoutine(SkipWait(GameConstants::SkipBtnShowTime - elapsed));
    else if (engine::Button* skip = _skipBtn.Get())
        skip->Owner().SetActive(true);
}

engine::Routine GamePlayPanel::SkipWait(float seconds) {
    // Waits in real time to match the wall-clock timestamp that the remaining seconds were
    // computed from.
    co_await engine::WaitRealtime{seconds};
    _skipWaitRoutine = 0;
    if (engine::Button* skip = _skipBtn.Get()) skip->Owner().SetActive(true);
}

void GamePlayPanel::HideSkipButton() {
    // Lets the next level start set a new timestamp, and keeps OnEnable from resuming the old
    // wait.
    _skipBtnTimerStarted = false;
    if (engine::Button* skip = _skipBtn.Get()) skip->Owner().SetActive(false);
    // A wait left running would show the button again after it was hidden.
    StopRoutine(_skipWaitRoutine);
    _skipWaitRoutine = 0;
}

void GamePlayPanel::OnSkip() {
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Info("Rewarded video not available");
        return;
    }
    // The callback captures nothing and looks the manager up when the reward arrives, so it does
    // not depend on this panel or on the manager present at the click.
    ads->ShowRewardedVideo([] {
        if (LevelManager* manager = LevelManager::TryInstance()) manager->SkipCurrentStage();
    });
}

// ---- Level events ---------------------------------------------------------------------

void GamePlayPanel::OnLevelStarted() {
    StopTutorAnimation();
    // A repeated start, as with a new ball after a loss, keeps the first timestamp, so losing does
    // not lengthen the wait.
    if (_skipBtnTimerStarted) return;
    _skipBtnTimerStarted = true;
    _skipBtnTimestamp = engine::WallClock::Seconds();
    StartSkipWait();
}

void GamePlayPanel::OnLevelEnded(bool win) {
    // A loss changes nothing here: the timer runs on, and a button already shown stays.
    if (win) HideSkipButton();
}

void GamePlayPanel::OnBallRestarted() {
    ProcessTutorial();
}

void GamePlayPanel::OnBack() {
    // Both timed flows end before the reload, so a wait begun on the old level cannot fire on the
    // new one.
    HideSkipButton();
    StopTutorAnimation();
    if (LevelStarter* starter = _levelStarter.Get()) starter->LoadLevel(false);
}

}  // namespace kelvane
