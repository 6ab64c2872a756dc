// A replay repeats exactly: the ball's path over a shipped board hashes to the same value
// every time, and to the value stored here. A change of the hash means the game no longer
// plays the same board the same way (physics, frame order, content of the board); when
// that is meant, record the printed value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/gameplay/ball_object.h"
#include "tests/support/game_fixture.h"

namespace {

// A board with a lever, a seamless teleport, a carriage on rails and spikes.
constexpr const char* kBoard = "templates/boards/main/grand_tour";
constexpr int kStartLevels = 6;  // main boards are played from this level on
constexpr int kEvery = 10;       // frames between two samples of the ball
constexpr std::uint64_t kStoredHash = 0xf4b194f9dc5c7bc6ull;

class ReplayDeterminism : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::Haptics::UseRecording();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }

    // FNV-1a over the bits of the ball's position every kEvery frames, and the end.
    static std::uint64_t HashReplay(int warmupFrames) {
        std::string why;
        const auto solution = kelvane::BoardSolution::Load(kBoard, why);
        EXPECT_TRUE(solution) << why;
        if (!solution) return 0;
        kelvane::BoardReplaySetup setup;
        setup.board = kBoard;
        setup.level = kStartLevels;
        setup.warmupFrames = warmupFrames;
        kelvane::BoardReplay replay(setup);
        replay.Schedule(solution->touches);
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, std::size_t n) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        const bool won = replay.RunToEnd([&](kelvane::BoardReplay& r) {
            if (r.Frame() % kEvery != 0) return true;
            if (const kelvane::BallObject* ball = r.Ball()) {
                const engine::Vector2 p = ball->Pos();
                mix(&p.x, sizeof p.x);
                mix(&p.y, sizeof p.y);
            }
            return true;
        });
        const int end = replay.EndFrame();
        mix(&won, sizeof won);
        mix(&end, sizeof end);
        return h;
    }
};

TEST_F(ReplayDeterminism, SameReplayHashesTheSameAndAsStored) {
    const std::uint64_t first = HashReplay(0);
    const std::uint64_t second = HashReplay(0);
    EXPECT_EQ(first, second);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(first));
    EXPECT_EQ(first, kStoredHash) << "the replay of " << kBoard << " now hashes to " << hex;
}

TEST_F(ReplayDeterminism, ThePhaseOfThePhysicsStepChangesThePath) {
    // The hash sees the path: the same board with the physics step half a frame along
    // takes a slightly different one (and still wins, which the board tests check).
    EXPECT_NE(HashReplay(0), HashReplay(3));
}

}  // namespace
