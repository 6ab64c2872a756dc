/*
 * Reading, assigning and adding all go through SetValue, where the comparison with the cache
 * decides whether the store is touched.
 */
#include "game/foundation/prefs_int.h"

#include <utility>

#include "engine/platform/prefs_store.h"

namespace kelvane {

PrefsInt::PrefsInt(std::string key) : _key(std::move(key)) {
    SetValue(engine::PrefsStore::GetInt(_key, 0));
}

// With no key and valueIfNone 5 the entry is written at once; with 0 the cache already matches, so
// no entry is created.
PrefsInt::PrefsInt(std::string key, int valueIfNone) : _key(std::move(key)) {
    SetValue(engine::PrefsStore::HasKey(_key) ? engine::PrefsStore::GetInt(_key, 0) : valueIfNone);
}

void PrefsInt::SetValue(int value) {
    if (value == _valueCached) return;
    _valueCached = value;
    engine::PrefsStore::SetInt(_key, value);
    engine::PrefsStore::Flush();
    OnChanged.Raise(value);
}

void PrefsInt::Add(int delta) {
    // Two's-complement wrap without the undefined behaviour of a signed overflow.
    SetValue(static_cast<int>(static_cast<unsigned>(_valueCached) + static_cast<unsigned>(delta)));
}

}  // namespace kelvane
