#pragma once
// GamePlayPanel: the screen shown while a level is played.
//
// - Coins: `_coinsValueText` (when set) shows Saves::SoftCurrency() while enabled.
// - Skip: the first release of the ball on a level starts a wall-clock timer; the skip
//   button `_skipBtn` (authored hidden) shows GameConstants::SkipBtnShowTime seconds later
//   and stays through losses and new balls, until a win or the back button hides it and
//   clears the timer. A timer that was running while the panel was hidden goes on when it
//   is shown again. A click asks for a rewarded video whose reward skips the stage
//   (LevelManager::SkipCurrentStage, a win).
// - Back: `_backButton` reloads the current level of the profile before its panel opens.
// - Tutorial hint, from level 3 on: GameConstants::WaitForTutorPart2Secs seconds after the
//   panel is shown or a new ball is spawned, `_skeletalObject` (authored inactive) shows
//   and `_tutorSequence` plays in a loop, until the tap that releases the ball hides it.
#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/screens/i_sequence.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace kelvane {

class LevelStarter;
class MainManager;
class OpenPanelButton;
class ProfileData;

class GamePlayPanel : public engine::Component {
public:
    ENGINE_COMPONENT(GamePlayPanel)

    /// The first level with the looping tutorial hint.
    static constexpr int TutorialHintLevelFrom = 3;

    void Visit(engine::FieldVisitor& v) override;
    /// Finds the scene's LevelStarter and takes the profile.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The skip button's click: a rewarded video whose reward skips the current stage.
    void OnSkip();

    /// True once the skip timer was started on the current level.
    bool SkipTimerStarted() const { return _skipBtnTimerStarted; }
    /// The skip button; nullptr when none is authored.
    engine::Button* SkipButton() const { return _skipBtn.Get(); }
    /// True while the tutorial hint is waiting or playing.
    bool TutorialRunning() const { return _waitTutorSequenceRoutine || _playTutorSequenceRoutine; }

private:
    ProfileData* Profile() const;
    void UpdateCoins(int value);
    void ProcessTutorial();
    void StartTutorialSequence();
    engine::Routine TutorialLoop();
    void StopTutorAnimation();
    void StartSkipWait();
    engine::Routine SkipWait(float seconds);
    void HideSkipButton();
    void OnLevelStarted();
    void OnLevelEnded(bool win);
    void OnBallRestarted();
    void OnBack();

    // Authored.
    engine::Ref<engine::Label> _coinsValueText;
    engine::Ref<engine::Button> _skipBtn;
    engine::Ref<OpenPanelButton> _backButton;
    std::vector<std::unique_ptr<ISequence>> _tutorSequence;
    engine::Ref<engine::SceneObject> _skeletalObject;

    // Runtime.
    engine::Ref<MainManager> _mainManager;
    bool _skipBtnTimerStarted = false;
    double _skipBtnTimestamp = 0.0;  // wall-clock seconds
    engine::RoutineHandle _skipWaitRoutine = 0;
    engine::Ref<LevelStarter> _levelStarter;
    engine::RoutineHandle _waitTutorSequenceRoutine = 0;
    engine::RoutineHandle _playTutorSequenceRoutine = 0;

    engine::EventToken _coinsToken = 0;
    engine::EventToken _skipClickToken = 0;
    engine::EventToken _levelStartedToken = 0;
    engine::EventToken _levelEndedToken = 0;
    engine::EventToken _ballRestartedToken = 0;
    engine::EventToken _backToken = 0;
    engine::Ref<engine::Button> _subscribedSkip;
    engine::Ref<OpenPanelButton> _subscribedBack;
};

}  // namespace kelvane
