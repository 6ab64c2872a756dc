#pragma once
// CloneMap: which object of a copy stands for which object of the original.
#include <utility>
#include <vector>

namespace engine {

class Object;

class CloneMap {
public:
    /// Records that copy stands for original. Call Seal() before Find().
    void Add(const Object* original, Object* copy) { _pairs.emplace_back(original, copy); }
    /// Orders the pairs for lookups.
    void Seal();
    /// The copy of original, or nullptr when original is not part of the copied tree.
    Object* Find(const Object* original) const;
    void Clear() { _pairs.clear(); }
    void Reserve(std::size_t n) { _pairs.reserve(n); }
    /// Swaps the pair list with storage (cleared first): a caller keeps one list's capacity
    /// across maps.
    void SwapStorage(std::vector<std::pair<const Object*, Object*>>& storage) {
        storage.clear();
        _pairs.swap(storage);
    }

private:
    std::vector<std::pair<const Object*, Object*>> _pairs;
};

}  // namespace engine
