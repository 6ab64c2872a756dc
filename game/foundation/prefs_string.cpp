/*
 * Keeps one text entry in step with the store by comparing each assignment with an optional cache.
 */
#include "game/foundation/prefs_string.h"

#include <utility>

#include "engine/platform/prefs_store.h"

namespace kelvane {

PrefsString::PrefsString(std::string key) : _key(std::move(key)) {
    SetValue(engine::PrefsStore::GetString(_key, ""));
}

const std::string& PrefsString::Value() const {
    // Static because Value returns a reference, which must outlive the call even when no text is
    // cached.
    static const std::string kNone;
    return _valueCached ? *_valueCached : kNone;
}

void PrefsString::SetValue(const std::string& value) {
    if (_valueCached && *_valueCached == value) return;
    _valueCached = value;
    engine::PrefsStore::SetString(_key, value);
    engine::PrefsStore::Flush();
    OnChanged.Raise(*_valueCached);
}

}  // namespace kelvane
