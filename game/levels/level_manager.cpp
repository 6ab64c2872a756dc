/*
 * Chooses, creates and replaces boards from three pools, and keeps track of which main and bonus
 * boards remain in the current cycle. LoadLevel picks the pool's loader; the loader destroys the
 * old board, draws an index and instantiates the template. A win, reported through Level's static
 * event, removes the drawn board from its remaining list, and an emptied list is refilled from the
 * full pool. Draws for numbered levels are seeded from level and stage rather than stored. The
 * same events also keep the record of levels that gave keys, which decides whether a new board may
 * show one.
 */
#include "game/levels/level_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "game/gameplay/key_spawner.h"
#include "game/levels/level.h"
#include "game/levels/level_place.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {
using Pool = LevelManager::ELevelSelectionPool;
using TemplateList = std::vector<engine::TemplateRef<Level>>;

void RemoveAt(TemplateList& list, int index) {
    // There is no range check here; callers pass an index just drawn from the list's size or one
    // tested with InRange.
    list.erase(list.begin() + index);
}

bool InRange(const TemplateList& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}
}  // namespace

void LevelManager::Visit(engine::FieldVisitor& v) {
    v.Field("_startStageList", _startStageList);
    v.Field("_mainStageList", _mainStageList);
    v.Field("_bonusLevelList", _bonusLevelList);
}

void LevelManager::Init() {
    SingletonSceneObject::Init();
    // May find nothing yet; SpawnParent searches again when a board is created.
    _levelSpawnPoint.Reset(engine::SceneObject::FindObjectOfType<LevelPlace>());
}

ProfileData& LevelManager::Profile() const {
    return MainManager::Instance()->GetProfile().Data();
}

void LevelManager::OnEnable() {
    _keysToken =
        Saves::ChestKeys().OnChanged.Subscribe([this](int count) { OnKeyCountChanged(count); });
    _levelEndedToken = Level::OnLevelEnded.Subscribe([this](bool won) { OnLevelEnded(won); });
}

void LevelManager::OnDisable() {
    Saves::ChestKeys().OnChanged.Unsubscribe(_keysToken);
    Level::OnLevelEnded.Unsubscribe(_levelEndedToken);
    _keysToken = _levelEndedToken = 0;
}

void LevelManager::SetPools(TemplateList start, TemplateList main, TemplateList bonus) {
    _startStageList = std::move(start);
    _mainStageList = std::move(main);
    _bonusLevelList = std::move(bonus);
    // The remaining lists refer to the old pools, so they are dropped, and _firstRun makes the
    // next LoadLevel rebuild them from the new ones.
    _mainStageListCurrent.clear();
    _bonusListCurrent.clear();
    _firstRun = true;
}

// ---- choosing the board ------------------------------------------------------------

LevelManager::ELevelSelectionPool LevelManager::GetLevelSelectionType(int level) const {
    // Level 0 is divisible by everything, hence the lower bound of 1. The bonus test comes first
    // and wins inside the start range too. With a bonus every 5 levels and 3 start levels, levels
    // 0 to 2 are start, 3 and 4 main, 5 bonus and 6 main.
    if (level >= 1 && level % GameConstants::LevelsPerBonusLevel == 0) return Pool::Bonus_ST;
    if (level >= StartLevelsCount()) return Pool::Main_ST;
    return Pool::Start_ST;
}

bool LevelManager::IsPrevLevelBonus() const {
    return GetLevelSelectionType(Profile().Level()) == Pool::Bonus_ST;
}

void LevelManager::LoadLevel(ELevelSelectionPool selectionType, int levelNum, int stageNum) {
    // Set before any board is created, because Level::Awake reads both through CurLevel() and
    // CurStage() to seed its zones.
    _curLevel = levelNum;
    _curStage = stageNum;
    // The remaining lists live in memory, so the first load derives them from the level number;
    // later loads go on with the lists as the wins left them.
    if (_firstRun) {
        RebuildMainCycle(levelNum, stageNum);
        RebuildBonusCycle(levelNum);
        _firstRun = false;
    }
    _curSelectionType = selectionType;
    switch (selectionType) {
        case Pool::Bonus_ST:
            if (_bonusListCurrent.empty()) _bonusListCurrent = _bonusLevelList;
            LoadBonusLevel(levelNum);
            break;
        case Pool::Main_ST:
            if (_mainStageListCurrent.empty()) _mainStageListCurrent = _mainStageList;
            LoadMainLevel(levelNum, stageNum);
            break;
        default:
            LoadStartLevel(levelNum, stageNum);
            break;
    }
}

void LevelManager::RebuildMainCycle(int levelNum, int stageNum) {
    _mainStageListCurrent = _mainStageList;
    const int n = static_cast<int>(_mainStageList.size());
    // Without main boards there is no cycle to rebuild (and nothing to divide by).
    if (n == 0) return;
    // Level and stage together give a running number that fixes both the seed and the count of
    // removed boards. With 10 main boards and x = 23, the seed is 20 and 3 boards are removed,
    // leaving 7. Since x % n is below n, at least one board stays.
    const int x = levelNum + stageNum;
    // The level number at which the current cycle began.
    engine::SeededRandom random((x / n) * n);
    for (int i = 0; i < x % n; ++i) {
        _curStageIndex = random.Next(0, static_cast<int>(_mainStageListCurrent.size()));
        RemoveAt(_mainStageListCurrent, _curStageIndex);
    }
}

void LevelManager::RebuildBonusCycle(int levelNum) {
    const int n = static_cast<int>(_bonusLevelList.size());
    if (n == 0) return;
    // Integer division counts the bonus levels reached. With a bonus every 5 levels, level 35
    // gives b = 7; with 3 bonus boards that is seed 2 and one removal.
    const int b = levelNum / GameConstants::LevelsPerBonusLevel;
    _bonusListCurrent = _bonusLevelList;
    // Seeded with the number of the bonus cycle: the same draws the bonus boards already
    // won in this cycle made, so the list stands as they left it.
    _bonusRandomizer = engine::SeededRandom(b / n);
    for (int i = 0; i < b % n; ++i) {
        _curBonusLevelIndex = _bonusRandomizer.Next(0, static_cast<int>(_bonusListCurrent.size()));
        RemoveAt(_bonusListCurrent, _curBonusLevelIndex);
        engine::Log::Info("Removed at " + std::to_string(_curBonusLevelIndex));
    }
}

void LevelManager::LoadMainLevel(int levelNum, int stageNum) {
    // The old board goes first, so even an empty pool leaves no previous board in play.
    DestroyCurrentLevel();
    if (_mainStageListCurrent.empty()) {
        engine::Log::Error("LevelManager: the main pool is empty; no board for level " +
                           std::to_string(levelNum));
        return;
    }
    // The stages of one level take successive draws of one sequence: level 12, stage 2 seeds with
    // 12, drops two draws and uses the third. The list shrinks only on a win, so reloading after a
    // loss gives the same board.
    engine::SeededRandom random(levelNum);
    for (int i = 0; i < stageNum; ++i) random.Next();
    // Remembered because OnLevelEnded removes the board at this index once it is won.
    _curStageIndex = random.Next(0, static_cast<int>(_mainStageListCurrent.size()));
    const engine::TemplateRef<Level> chosen =
        _mainStageListCurrent[static_cast<std::size_t>(_curStageIndex)];
    CreateLevel(chosen);
    SpawnKeyIfNeeded(levelNum, stageNum, chosen);
}

void LevelManager::LoadBonusLevel(int levelNum) {
    DestroyCurrentLevel();
    const int n = static_cast<int>(_bonusLevelList.size());
    if (n == 0 || _bonusListCurrent.empty()) {
        engine::Log::Error("LevelManager: the bonus pool is empty; no board for level " +
                           std::to_string(levelNum));
        return;
    }
    const int b = levelNum / GameConstants::LevelsPerBonusLevel;
    engine::SeededRandom random(b / n);
    // Steps over the draws that belong to earlier positions in the cycle. With b = 7 and n = 3 the
    // seed is 2, one draw is dropped and the next one picks the board.
    for (int i = 0; i < b % n; ++i) random.Next();
    _curBonusLevelIndex = random.Next(0, static_cast<int>(_bonusListCurrent.size()));
    CreateLevel(_bonusListCurrent[static_cast<std::size_t>(_curBonusLevelIndex)]);
}

void LevelManager::LoadStartLevel(int levelNum, int stageNum) {
    DestroyCurrentLevel();
    // Start boards are not drawn but taken in list order: level 1, stage 2 is the board at index
    // 3. An index outside the list is logged and leaves no board.
    const int index = levelNum + stageNum;
    if (!InRange(_startStageList, index)) {
        engine::Log::Error("LevelManager: no start board at index " + std::to_string(index));
        return;
    }
    const engine::TemplateRef<Level> chosen = _startStageList[static_cast<std::size_t>(index)];
    CreateLevel(chosen);
    SpawnKeyIfNeeded(levelNum, stageNum, chosen);
}

void LevelManager::LoadLevelFromScene(Level* level, bool disableOriginal) {
    const ProfileData& profile = Profile();
    // The numbers come from the profile here, as no caller passes them, and must be set before the
    // copy is made for the same reason as in LoadLevel.
    _curLevel = profile.Level();
    _curStage = profile.Stage();
    DestroyCurrentLevel();
    _sceneLevel.Reset(level);
    // A null level still removes the current board and leaves none in its place.
    if (!level) return;
    // The original is switched on before copying and, if asked, off again afterwards, so that only
    // the copy remains in play.
    level->Owner().SetActive(true);
    _currentTemplate = {};
    _currentLevel.Reset(engine::Instantiate(level, SpawnParent(), true));
    if (disableOriginal) level->Owner().SetActive(false);
}

void LevelManager::LoadRandomBonusLevel() {
    DestroyCurrentLevel();
    if (_bonusLevelList.empty()) {
        engine::Log::Error("LevelManager: the bonus pool is empty");
        return;
    }
    const double now = engine::WallClock::Seconds();
    // The remainder keeps the millisecond count within int, since converting a larger double is
    // undefined. For example 5,000,000 s is 5,000,000,000 ms, which becomes 705,032,706.
    engine::SeededRandom random(static_cast<int>(std::fmod(now * 1000.0, 2147483647.0)));
    _curBonusLevelIndex = random.Next(0, static_cast<int>(_bonusLevelList.size()));
    CreateLevel(_bonusLevelList[static_cast<std::size_t>(_curBonusLevelIndex)]);
}

void LevelManager::DestroyCurrentLevel() {
    if (Level* level = _currentLevel.Get()) engine::SceneObject::Destroy(&level->Owner());
    _currentLevel.Reset();
    _currentTemplate = {};
    // Clearing the flag lets the next board end; while it is set, OnLevelEnded ignores every
    // report.
    _currentLevelWon = false;
}

engine::Transform* LevelManager::SpawnParent() {
    // A later game scene brings its own place; the remembered one went with its scene.
    if (!_levelSpawnPoint)
        _levelSpawnPoint.Reset(engine::SceneObject::FindObjectOfType<LevelPlace>());
    return _levelSpawnPoint ? &_levelSpawnPoint->GetTransform() : nullptr;
}

Level* LevelManager::CreateLevel(const engine::TemplateRef<Level>& levelTemplate) {
    Level* prototype = levelTemplate.Get();
    // On failure _currentLevel stays empty, as the loaders have already cleared it.
    if (!prototype) {
        engine::Log::Error("LevelManager: the board \"" + levelTemplate.path +
                           "\" does not load or has no Level on its root");
        return nullptr;
    }
    Level* level = engine::Instantiate(prototype, SpawnParent(), true);
    _currentLevel.Reset(level);
    _currentTemplate = levelTemplate;
    return level;
}

void LevelManager::SpawnKeyIfNeeded(int levelNum, int stageNum,
                                    const engine::TemplateRef<Level>& levelTemplate) {
    ProfileData& profile = Profile();
    if (stageNum != profile.StageWithKey()) return;
    // Stops once the list holds KeysMax entries: with a maximum of 3, two entries still allow a
    // key and three do not.
    if (static_cast<int>(profile.KeysGotLevelList().size()) > GameConstants::KeysMax - 1) return;
    // The count is flushed at every change, the list only with the profile: after a crash
    // between the two the list may be short, and the count is the truth.
    if (Saves::ChestKeys().Value() >= GameConstants::KeysMax) return;
    Level* level = _currentLevel.Get();
    KeySpawner* spawner = level ? level->Owner().GetComponentInChildren<KeySpawner>() : nullptr;
    if (!spawner) {
        engine::SceneObject* proto = levelTemplate.Prototype();
        const std::string name = proto ? proto->Name() : levelTemplate.path;
        engine::Log::Error(
            "Уровень: " + name +
            " Не получается найти KeySpawner. Убедитесь что он присутствует на уровне");
        return;
    }
    const int levelIndex = levelNum + stageNum;
    // The chance is rolled once per level index and kept in the profile, so replaying the same
    // board cannot roll again. Despite the pair's name, a second value of true lets the key
    // appear: with a chance of 0.3, a roll of 0.25 gives true.
    if (profile.LevelWithoutKeyPair().first != levelIndex)
        profile.SetLevelWithoutKeyPair(
            {levelIndex, engine::Random::Value() < GameConstants::KeyChance});
    const std::vector<int>& got = profile.KeysGotLevelList();
    // Looks for the level number alone, not level plus stage, because OnKeyCountChanged stores
    // _curLevel.
    const bool levelGaveKey = std::find(got.begin(), got.end(), levelNum) != got.end();
    if (!levelGaveKey && profile.LevelWithoutKeyPair().second) spawner->SpawnKey();
}

// ---- the ball and the end of a board ------------------------------------------------

void LevelManager::RestartBallOnCurLevel() {
    // Only the ball is new; the board with its coins and remaining objects stays. The event is
    // raised even when there is no board.
    if (Level* level = _currentLevel.Get()) level->StartSpawning();
    OnBallRestarted.Raise();
}

void LevelManager::SkipCurrentStage() {
    // Takes the same route as a real win, so the board leaves its cycle and listeners are told.
    // The basket's handler does not run, so collected coins are not credited.
    Level::OnLevelEnded.Raise(true);
}

bool LevelManager::NeedRestartCurrentLevel() const {
    const Level* level = _currentLevel.Get();
    // Without a board there is nothing to respawn a ball on, so the answer is to reload.
    return level ? level->NeedRestartLevel() : true;
}

std::vector<engine::TemplateRef<Level>> LevelManager::AllLevels() const {
    TemplateList all = _startStageList;
    all.insert(all.end(), _mainStageList.begin(), _mainStageList.end());
    all.insert(all.end(), _bonusLevelList.begin(), _bonusLevelList.end());
    return all;
}

void LevelManager::OnLevelEnded(bool successfully) {
    // A won board ends once: a skip granted while the basket's win is on its way must not
    // take a second board out of the cycle nor advance the profile twice.
    if (_currentLevelWon) {
        engine::Log::Warning(
            "LevelManager: the board has already been won; a second end is ignored");
        return;
    }
    // A loss leaves this false, so a board kept for another ball can still be won or lost again.
    _currentLevelWon = successfully;
    if (successfully) {
        if (_curSelectionType == Pool::Bonus_ST) {
            // The index is checked because it may not fit the remaining list, for instance when
            // that list is empty.
            if (InRange(_bonusListCurrent, _curBonusLevelIndex)) {
                RemoveAt(_bonusListCurrent, _curBonusLevelIndex);
                if (_bonusListCurrent.empty()) {
                    engine::Log::Info("Все уровни испробованы. Перезагружаем цикл заново(BONUS)");
                    _bonusListCurrent = _bonusLevelList;
                }
            }
        } else if (_curSelectionType == Pool::Main_ST) {
            if (InRange(_mainStageListCurrent, _curStageIndex)) {
                // Only a win removes the board, so a lost one can be drawn again. Refilling at
                // once starts the next cycle with the whole pool.
                RemoveAt(_mainStageListCurrent, _curStageIndex);
                if (_mainStageListCurrent.empty()) {
                    engine::Log::Info("Все уровни испробованы. Перезагружаем цикл заново");
                    _mainStageListCurrent = _mainStageList;
                }
            }
        }
    }
    // Raised last, so a listener that loads the next board right away works with the updated
    // lists.
    LevelEndedAction.Raise(successfully);
}

void LevelManager::OnKeyCountChanged(int count) {
    std::vector<int>& got = Profile().KeysGotLevelList();
    // A count of zero starts a new round of keys, so every level may give one again. A positive
    // count records the level in play, which SpawnKeyIfNeeded then passes over; a negative one
    // changes nothing.
    if (count == 0)
        got.clear();
    else if (count > 0)
        got.push_back(_curLevel);
}

}  // namespace kelvane
