#include "engine/platform/memory_usage.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_ASAN_ALLOCATOR 1
#endif
#endif

#if defined(KELVANE_ASAN_ALLOCATOR)
// The address sanitizer runtime's allocator statistics (its public interface; declared here
// because not every compiler installs the sanitizer headers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

std::size_t MemoryUsage::HeapBytes() {
#if defined(KELVANE_ASAN_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Small blocks live in the arenas, large ones in blocks of their own.
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

}  // namespace engine
