// The heap figure follows what the program holds: a large block shows while it is held and
// is gone once freed.
#include "engine/platform/memory_usage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(MemoryUsage, HeapBytesFollowABlockHeldAndFreed) {
    constexpr std::size_t kBlock = 8u << 20;
    const std::size_t before = engine::MemoryUsage::HeapBytes();
    ASSERT_GT(before, 0u) << "this platform's allocator cannot tell";
    auto block = std::make_unique<char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
    const std::size_t held = engine::MemoryUsage::HeapBytes();
    EXPECT_GE(held, before + kBlock);
    EXPECT_LT(held, before + kBlock + (1u << 20));
    EXPECT_EQ(block[kBlock - 1], 1);
    block.reset();
    EXPECT_LT(engine::MemoryUsage::HeapBytes(), held - kBlock / 2);
}
