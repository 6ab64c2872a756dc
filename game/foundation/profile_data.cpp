/*
 * Announces level and stage changes to subscribers and maps the progress fields to their names in
 * the stored record.
 */
#include "game/foundation/profile_data.h"

#include "engine/content/field_visitor.h"

namespace kelvane {

void ProfileData::SetLevel(int value) {
    if (value == _level) return;
    // Stored before the event is raised, so a handler that reads Level() already sees the new
    // number.
    _level = value;
    OnLevelChanged.Raise(value);
}

void ProfileData::SetStage(int value) {
    if (value == _stage) return;
    _stage = value;
    OnStageChanged.Raise(value);
}

void ProfileData::Visit(engine::FieldVisitor& v) {
    BaseProfileData::Visit(v);
    // The quoted names are the keys of the saved record; renaming one would lose touch with values
    // already saved.
    v.Field("_keysGotLevelList", _keysGotLevelList);
    v.Field("_level", _level);
    v.Field("_stage", _stage);
    v.Field("_levelManagerSelection", _levelManagerSelection);
    v.Field("_stageWithKey", _stageWithKey);
    v.Field("_themeData", _themeData);
    v.Field("_firstRun", _firstRun);
    // _levelWithoutKeyPair is left out: the stored record holds no key-value pairs.
}

}  // namespace kelvane
