#pragma once
// PrefsIntArray: an int array preference kept as the JSON record {"Array":[...]}, written
// and flushed on every assignment.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
class FieldVisitor;
}

namespace kelvane {

class PrefsIntArray {
public:
    /// The stored form of the array.
    struct ArrayWrapper {
        std::vector<int> Array;
        void Visit(engine::FieldVisitor& v);
    };

    /// Reads the stored record when the key exists, otherwise starts empty; writes nothing.
    /// A stored text that is not such a record gives an empty array and an error line.
    explicit PrefsIntArray(std::string key);
    PrefsIntArray(const PrefsIntArray&) = delete;
    PrefsIntArray& operator=(const PrefsIntArray&) = delete;

    /// The cached array.
    const std::vector<int>& Value() const { return valueCached; }
    /// Always caches the array (no array is taken as an empty one), writes its record under
    /// the key, flushes the store and raises OnChanged.
    void SetValue(std::optional<std::vector<int>> value);

    /// Raised after every assignment has been written, with the array.
    engine::Event<const std::vector<int>&> OnChanged;

private:
    std::string _key;
    std::vector<int> valueCached;
};

}  // namespace kelvane
