#pragma once
// PrefsInt: an int preference entry with a cached value, written and flushed on change.
#include <string>

#include "engine/core/event.h"

namespace kelvane {

class PrefsInt {
public:
    /// Takes the stored int (0 when absent) as the value.
    explicit PrefsInt(std::string key);
    /// Takes the stored int when the key exists, otherwise valueIfNone (written at once).
    PrefsInt(std::string key, int valueIfNone);
    PrefsInt(const PrefsInt&) = delete;
    PrefsInt& operator=(const PrefsInt&) = delete;

    /// The cached value.
    int Value() const { return _valueCached; }
    /// Nothing when equal to the cached value; otherwise caches it, writes it under the
    /// key, flushes the store and then raises OnChanged with it.
    void SetValue(int value);
    /// SetValue(Value() + delta); the sum wraps around like the platform's int.
    void Add(int delta);

    /// Raised after a change has been flushed, with the new value.
    engine::Event<int> OnChanged;

private:
    std::string _key;
    int _valueCached = 0;
};

}  // namespace kelvane
