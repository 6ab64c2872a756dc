#include "engine/anim/playhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The cycle time is std::fmod's to the last bit: over lengths and steps that do not divide,
// at exact multiples and just either side of them, deep into playback, and outside the
// range it handles itself.
TEST(CycleTime, IsFmodBitForBit) {
    for (const double length : {1.6, 0.1, 1.0 / 3.0, 7.0, 0.016666668, 1e-3}) {
        double t = 0.0;
        for (int i = 0; i < 20000; ++i) {
            t += i % 7 == 0 ? 1.0 / 60.0 : 0.0173 * (i % 5);
            ASSERT_EQ(engine::CycleTime(t, length), std::fmod(t, length)) << length << " " << t;
        }
        for (double k : {1.0, 3.0, 10.0, 12345.0, 1e9, 1e14}) {
            const double at = k * length;
            for (double x : {std::nextafter(at, 0.0), at, std::nextafter(at, 1e300)})
                ASSERT_EQ(engine::CycleTime(x, length), std::fmod(x, length)) << length << " " << x;
        }
    }
    EXPECT_EQ(engine::CycleTime(0.0, 1.6), 0.0);
    EXPECT_FALSE(std::signbit(engine::CycleTime(0.0, 1.6)));
    EXPECT_EQ(engine::CycleTime(1e300, 1.6), std::fmod(1e300, 1.6));
    EXPECT_TRUE(std::isnan(engine::CycleTime(std::numeric_limits<double>::infinity(), 1.6)));
}

}  // namespace
