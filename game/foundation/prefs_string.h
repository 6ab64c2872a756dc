#pragma once
// PrefsString: a text preference entry with a cached value, written and flushed on change.
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace kelvane {

class PrefsString {
public:
    /// Takes the stored text (empty when absent) as the value; since the cache starts with
    /// no text at all, this always writes the entry and flushes.
    explicit PrefsString(std::string key);
    PrefsString(const PrefsString&) = delete;
    PrefsString& operator=(const PrefsString&) = delete;

    /// The cached text.
    const std::string& Value() const;
    /// Nothing when equal to the cached text; otherwise caches it, writes it under the key,
    /// flushes the store and then raises OnChanged with it.
    void SetValue(const std::string& value);

    /// Raised after a change has been flushed, with the new text.
    engine::Event<const std::string&> OnChanged;

private:
    std::string _key;
    std::optional<std::string> _valueCached;  // no text until the first assignment
};

}  // namespace kelvane
