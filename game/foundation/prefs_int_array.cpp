/*
 * Loads an int list from its JSON record once, at construction, then serves it from memory and
 * rewrites the whole record on each assignment.
 */
#include "game/foundation/prefs_int_array.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"

namespace kelvane {

void PrefsIntArray::ArrayWrapper::Visit(engine::FieldVisitor& v) {
    v.Field("Array", Array);
}

PrefsIntArray::PrefsIntArray(std::string key) : _key(std::move(key)) {
    if (!engine::PrefsStore::HasKey(_key)) return;
    ArrayWrapper stored;
    std::string error;
    // Parsing fills a local record, so a text that fails partway leaves valueCached empty rather
    // than half filled.
    if (engine::JsonRecord::FromJson(engine::PrefsStore::GetString(_key, ""), stored, &error)) {
        valueCached = std::move(stored.Array);
    } else {
        // A bad entry must not take the game down; the next assignment replaces it.
        engine::Log::Error("Preference \"" + _key + "\" is not an int array record (" + error +
                           "); using an empty array");
    }
}

void PrefsIntArray::SetValue(std::optional<std::vector<int>> value) {
    valueCached = value ? std::move(*value) : std::vector<int>{};
    // The wrapper holds a copy, which leaves valueCached intact for the event raised after the
    // flush.
    ArrayWrapper w{valueCached};
    engine::PrefsStore::SetString(_key, engine::JsonRecord::ToJson(w));
    engine::PrefsStore::Flush();
    OnChanged.Raise(valueCached);
}

}  // namespace kelvane
