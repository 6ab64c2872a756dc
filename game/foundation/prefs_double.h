#pragma once
// PrefsDouble: a double preference kept as the number's decimal text, written and flushed
// on every assignment.
#include <string>

#include "engine/core/event.h"

namespace kelvane {

class PrefsDouble {
public:
    /// Parses the stored text; when it parses, assigns the number (written at once),
    /// otherwise the value stays 0 and nothing is written.
    explicit PrefsDouble(std::string key);
    /// As above when the key exists (a text that does not parse gives 0, not valueIfNone);
    /// when it is absent, assigns valueIfNone.
    PrefsDouble(std::string key, double valueIfNone);
    PrefsDouble(const PrefsDouble&) = delete;
    PrefsDouble& operator=(const PrefsDouble&) = delete;

    /// The cached value.
    double Value() const { return _valueCached; }
    /// Always caches the value, writes its text under the key, flushes the store and
    /// raises OnChanged, even when the value is unchanged.
    void SetValue(double value);
    /// SetValue(Value() + delta).
    void Add(double delta) { SetValue(_valueCached + delta); }

    /// The stored text of a value: general decimal format with at most 15 significant
    /// digits ("0.1", "123456789.123457", "1E+15", "1E-05", "Infinity", "NaN").
    static std::string Format(double value);
    /// Reads a stored text; false when it is not a number.
    static bool Parse(const std::string& text, double& value);

    /// Raised after every assignment has been written, with the value.
    engine::Event<double> OnChanged;

private:
    void LoadStored();
    std::string _key;
    double _valueCached = 0.0;
};

}  // namespace kelvane
