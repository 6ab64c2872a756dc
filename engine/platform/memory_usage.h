#pragma once
// MemoryUsage: how much heap memory the process holds, for soak runs and benchmarks that
// watch memory stay flat.
#include <cstddef>

namespace engine {

class MemoryUsage {
public:
    /// Bytes of heap memory the program has allocated and not freed yet, as the allocator
    /// counts them (the address sanitizer's allocator in sanitizer builds, glibc's
    /// otherwise); 0 where neither can tell.
    static std::size_t HeapBytes();
};

}  // namespace engine
