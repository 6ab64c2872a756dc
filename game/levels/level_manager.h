#pragma once
// LevelManager: decides which board is played for a level number and creates it under the
// scene's LevelPlace. Kept for the whole run; created from "Prefabs/Scripts/LevelManager".
//
// Three authored pools: start boards, played once in list order (index level + stage); main
// boards, drawn without repetition until the cycle is used up, then drawn again; bonus
// boards, drawn the same way, one after every GameConstants::LevelsPerBonusLevel levels.
// Draws are seeded (engine::SeededRandom), so the same level number on the same cycle gives
// the same board: a lost board comes back. Only a won board leaves its cycle. At the first
// load of a run both cycles are rebuilt from the level number alone: the bonus cycle
// exactly as continuous play left it, the main cycle with the right number of boards left.
// Start and main boards may show a key on the profile's key stage, with
// GameConstants::KeyChance, never in a level that already gave one and never once
// GameConstants::KeysMax levels gave keys.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/statics.h"
#include "game/foundation/singleton_scene_object.h"

namespace kelvane {

class Level;
class LevelPlace;
class ProfileData;

class LevelManager : public SingletonSceneObject<LevelManager> {
public:
    ENGINE_COMPONENT(LevelManager)
    static constexpr const char* kFullTypeName = "LevelManager";

    /// The pool a level's board comes from; the profile stores it as its int value.
    enum class ELevelSelectionPool { Start_ST = 0, Main_ST = 1, Bonus_ST = 2 };

    /// Raised after every level end, once the cycles were updated; true for a win. A board
    /// that was won reports no further end until the next load.
    static inline engine::StaticEvent<bool> LevelEndedAction;
    /// Raised after the ball alone was spawned again on the current board.
    static inline engine::StaticEvent<> OnBallRestarted;

    /// Declares _startStageList, _mainStageList and _bonusLevelList.
    void Visit(engine::FieldVisitor& v) override;
    /// Listens to key count changes and to the end of boards.
    void OnEnable() override;
    void OnDisable() override;

    /// Loads the board of the pool for the level and stage; the current board goes at the
    /// end of the frame. The first call of a run rebuilds both cycles first.
    void LoadLevel(ELevelSelectionPool selectionType, int levelNum, int stageNum);
    /// Makes a copy of a board that is an object of the scene the current board; with
    /// disableOriginal the scene's object is deactivated again. No pool or key logic.
    void LoadLevelFromScene(Level* level, bool disableOriginal);
    /// Replaces the board with a bonus board drawn from the whole bonus pool with a
    /// clock-seeded generator. The profile is not changed (developer panels).
    void LoadRandomBonusLevel();
    /// Spawns a new ball on the current board, then raises OnBallRestarted.
    void RestartBallOnCurLevel();
    /// Ends the current board as a win (raises Level::OnLevelEnded(true)).
    void SkipCurrentStage();

    /// Bonus_ST for positive multiples of GameConstants::LevelsPerBonusLevel; else Main_ST
    /// from StartLevelsCount() on; else Start_ST.
    ELevelSelectionPool GetLevelSelectionType(int level) const;
    /// True when the profile's current level is a bonus level.
    bool IsPrevLevelBonus() const;

    /// The start, main and bonus templates, in that order.
    std::vector<engine::TemplateRef<Level>> AllLevels() const;
    /// Number of start templates.
    int StartLevelsCount() const { return static_cast<int>(_startStageList.size()); }
    int StartStageListCount() const { return StartLevelsCount(); }
    /// Number of main templates.
    int MainLevelsCount() const { return static_cast<int>(_mainStageList.size()); }
    /// Number of bonus templates.
    int BonusLevelsCount() const { return static_cast<int>(_bonusLevelList.size()); }
    /// Level and stage of the loaded board.
    int CurLevel() const { return _curLevel; }
    int CurStage() const { return _curStage; }
    /// The current board's restart flag; true when there is no board.
    bool NeedRestartCurrentLevel() const;

    /// The board now in the scene; nullptr when none.
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    /// The template the current board was created from; empty for none or a scene board.
    const engine::TemplateRef<Level>& CurrentTemplate() const { return _currentTemplate; }
    /// Pool of the board now loaded.
    ELevelSelectionPool CurSelectionType() const { return _curSelectionType; }
    /// Main templates not yet won in this cycle, and bonus ones likewise.
    const std::vector<engine::TemplateRef<Level>>& MainStageListCurrent() const {
        return _mainStageListCurrent;
    }
    const std::vector<engine::TemplateRef<Level>>& BonusListCurrent() const {
        return _bonusListCurrent;
    }
    /// Replaces the pools (tools and tests); the next load rebuilds both cycles from them.
    void SetPools(std::vector<engine::TemplateRef<Level>> start,
                  std::vector<engine::TemplateRef<Level>> main,
                  std::vector<engine::TemplateRef<Level>> bonus);

protected:
    /// Registers the instance and finds the scene's LevelPlace. The profile is read from the
    /// main manager when needed, so creating the manager creates no other singleton.
    void Init() override;

private:
    ProfileData& Profile() const;
    void RebuildMainCycle(int levelNum, int stageNum);
    void RebuildBonusCycle(int levelNum);
    void LoadMainLevel(int levelNum, int stageNum);
    void LoadBonusLevel(int levelNum);
    void LoadStartLevel(int levelNum, int stageNum);
    void DestroyCurrentLevel();
    /// Creates the board under the level place, keeping the template's local placement.
    Level* CreateLevel(const engine::TemplateRef<Level>& levelTemplate);
    void SpawnKeyIfNeeded(int levelNum, int stageNum,
                          const engine::TemplateRef<Level>& levelTemplate);
    void OnLevelEnded(bool successfully);
    void OnKeyCountChanged(int count);
    engine::Transform* SpawnParent();

    std::vector<engine::TemplateRef<Level>> _startStageList;
    std::vector<engine::TemplateRef<Level>> _mainStageList;
    std::vector<engine::TemplateRef<Level>> _bonusLevelList;

    engine::Ref<Level> _currentLevel;
    engine::TemplateRef<Level> _currentTemplate;
    engine::Ref<Level> _sceneLevel;
    std::vector<engine::TemplateRef<Level>> _mainStageListCurrent;
    std::vector<engine::TemplateRef<Level>> _bonusListCurrent;
    ELevelSelectionPool _curSelectionType = ELevelSelectionPool::Start_ST;
    int _curStageIndex = 0;
    int _curBonusLevelIndex = 0;
    int _curLevel = 0;
    int _curStage = 0;
    bool _firstRun = true;
    bool _currentLevelWon = false;  // the loaded board already reported its win
    engine::Ref<LevelPlace> _levelSpawnPoint;
    engine::SeededRandom _bonusRandomizer{0};

    engine::EventToken _keysToken = 0;
    engine::EventToken _levelEndedToken = 0;
};

}  // namespace kelvane
