#pragma once
// ProfileData: the player's progress through the levels, stored as one JSON record.
//
// Stored text (compact, in this key order):
//   {"m_version":1,"_keysGotLevelList":[],"_level":0,"_stage":0,"_levelManagerSelection":0,
//    "_stageWithKey":-1,"_themeData":{"_themeColorIndex":-1,"_themeIndex":-1,
//    "_isBonus":false},"_firstRun":true}
// The level-without-key pair is not part of it and reads (0, false) after every load.
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/foundation/base_profile_data.h"
#include "game/foundation/theme_data.h"

namespace kelvane {

class ProfileData : public BaseProfileData {
public:
    ProfileData() = default;
    ProfileData(const ProfileData&) = delete;
    ProfileData& operator=(const ProfileData&) = delete;

    /// Levels in which the chest-key count rose since the keys were last spent.
    std::vector<int>& KeysGotLevelList() { return _keysGotLevelList; }
    const std::vector<int>& KeysGotLevelList() const { return _keysGotLevelList; }
    void SetKeysGotLevelList(std::vector<int> levels) { _keysGotLevelList = std::move(levels); }

    /// Current level number, from 0.
    int Level() const { return _level; }
    /// Nothing when unchanged; otherwise stores it, then raises OnLevelChanged with it.
    void SetLevel(int value);
    /// Current stage within the level, from 0.
    int Stage() const { return _stage; }
    /// Nothing when unchanged; otherwise stores it, then raises OnStageChanged with it.
    void SetStage(int value);

    /// Pool of the level to load next (0 start, 1 main, 2 bonus).
    int LevelManagerSelection() const { return _levelManagerSelection; }
    void SetLevelManagerSelection(int value) { _levelManagerSelection = value; }
    /// Stage of the current level that may show a key; -1 until drawn.
    int StageWithKey() const { return _stageWithKey; }
    void SetStageWithKey(int value) { _stageWithKey = value; }
    /// The colour theme last chosen.
    const kelvane::ThemeData& ThemeData() const { return _themeData; }
    void SetThemeData(const kelvane::ThemeData& value) { _themeData = value; }
    /// True until the main manager's first initialisation.
    bool FirstRun() const { return _firstRun; }
    void SetFirstRun(bool value) { _firstRun = value; }
    /// The level index the key decision was last drawn for, and that decision (true: a key
    /// is shown). In memory only.
    const std::pair<int, bool>& LevelWithoutKeyPair() const { return _levelWithoutKeyPair; }
    void SetLevelWithoutKeyPair(std::pair<int, bool> value) { _levelWithoutKeyPair = value; }

    /// Declares the stored fields after the base ones.
    void Visit(engine::FieldVisitor& v) override;

    /// Raised after Level changes, with the new value.
    engine::Event<int> OnLevelChanged;
    /// Raised after Stage changes, with the new value.
    engine::Event<int> OnStageChanged;

private:
    std::vector<int> _keysGotLevelList;
    int _level = 0;
    int _stage = 0;
    int _levelManagerSelection = 0;
    int _stageWithKey = -1;
    kelvane::ThemeData _themeData;
    bool _firstRun = true;
    std::pair<int, bool> _levelWithoutKeyPair{0, false};
};

}  // namespace kelvane
