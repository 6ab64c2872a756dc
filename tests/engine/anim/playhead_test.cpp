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

namespace {

// The guessing form gives CycleTime's result to the last bit whatever cycle it last saw:
// steps within a cycle, across one, over many, back in time, onto exact multiples, at 0,
// and with the length switched under it.
TEST(CycleTime, GuessingGivesTheSameBits) {
    for (const double length : {1.6, 0.1, 1.0 / 3.0, 7.0, 0.016666668, 1e-3, 1e-300}) {
        engine::CycleGuess guess, own;  // own: only ever given this length
        auto expectSame = [&](double t) {
            const double want = engine::CycleTime(t, length);
            for (const double got :
                 {engine::CycleTime(t, length, guess), engine::CycleTimeOfLength(t, length, own)}) {
                ASSERT_EQ(std::signbit(got), std::signbit(want)) << length << " " << t;
                if (std::isnan(want)) ASSERT_TRUE(std::isnan(got));
                else ASSERT_EQ(got, want) << length << " " << t;
            }
        };
        expectSame(-0.0);  // first, on a guess that knows no cycle yet
        expectSame(0.0);
        double t = 0.0;
        for (int i = 0; i < 20000; ++i) {
            t += i % 7 == 0 ? 1.0 / 60.0 : 0.0173 * (i % 5);
            if (i % 997 == 0) t += 11.5 * length;  // many cycles in one step
            expectSame(t);
            if (i % 1499 == 0) expectSame(t * 0.25);  // back, then on again
        }
        for (double k : {0.0, 1.0, 2.0, 3.0, 10.0, 12345.0, 1e9, 1e14, 5e15}) {
            const double at = k * length;
            for (double x : {std::nextafter(at, 0.0), at, std::nextafter(at, 1e300)}) expectSame(x);
        }
        expectSame(0.0);
        expectSame(-0.0);
        expectSame(std::numeric_limits<double>::denorm_min());
        expectSame(std::numeric_limits<double>::infinity());
        expectSame(std::numeric_limits<double>::quiet_NaN());
        expectSame(1e300);
    }
    // One guess carried from one length to another.
    engine::CycleGuess guess;
    EXPECT_EQ(engine::CycleTime(5.0, 1.6, guess), engine::CycleTime(5.0, 1.6));
    EXPECT_EQ(engine::CycleTime(5.0, 0.7, guess), engine::CycleTime(5.0, 0.7));
    EXPECT_EQ(engine::CycleTime(5.1, 1.6, guess), engine::CycleTime(5.1, 1.6));
}

}  // namespace
