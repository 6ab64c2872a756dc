// A replay repeats exactly: the ball's path over every shipped board, replayed from the
// board's recorded solution, hashes to the same value every time, in every build, and to
// the value stored for the board in tests/fixtures/autoplay/replay_hashes.json. A changed
// hash means the game no longer plays that board the same way (physics, frame order, the
// board's content). When that is meant, write the new values by running the tests with
// KELVANE_RECORD_REPLAY_HASHES=1 set, for example
//   KELVANE_RECORD_REPLAY_HASHES=1 kelvane-tests --gtest_filter='*ReplayHash*:Replay*'
// and commit the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/haptics.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/key_spawner.h"
#include "game/levels/level.h"
#include "tests/game/autoplay/shipped_boards.h"
#include "tests/support/game_fixture.h"

namespace {

using autoplaytest::ShippedBoard;

constexpr const char* kHashFile = KELVANE_FIXTURES_DIR "/autoplay/replay_hashes.json";
constexpr const char* kRecordVariable = "KELVANE_RECORD_REPLAY_HASHES";
constexpr int kEvery = 10;  // frames between two samples of the ball

bool Recording() {
    const char* v = std::getenv(kRecordVariable);
    return v && *v && std::string(v) != "0";
}

std::string Hex(std::uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

nlohmann::json ReadStored() {
    std::ifstream in(kHashFile);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

void WriteStored(const nlohmann::json& j) {
    std::ofstream(kHashFile) << j.dump(2) << '\n';
}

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

    // FNV-1a over whether the board shows its key, the bits of the ball's position every
    // kEvery frames, then the outcome: won or not, the frame it ended at, the coins
    // collected and the keys held.
    static std::uint64_t HashReplay(const ShippedBoard& b, int warmupFrames = 0) {
        std::string why;
        const auto solution = kelvane::BoardSolution::Load(b.path, why);
        EXPECT_TRUE(solution) << why;
        if (!solution) return 0;
        kelvane::BoardReplaySetup setup;
        setup.board = b.path;
        setup.pool = b.pool;
        setup.level = b.level;
        setup.warmupFrames = warmupFrames;
        kelvane::BoardReplay replay(setup);
        EXPECT_TRUE(replay.Loaded()) << replay.Error();
        replay.Schedule(solution->touches);
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, std::size_t n) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        const kelvane::KeySpawner* spawner =
            replay.Board() ? replay.Board()->Owner().GetComponentInChildren<kelvane::KeySpawner>()
                           : nullptr;
        const bool keyShown = spawner && !spawner->GetTransform().Children().empty();
        mix(&keyShown, sizeof keyShown);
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
        const int coins = replay.Coins();
        const int keys = replay.Keys();
        mix(&won, sizeof won);
        mix(&end, sizeof end);
        mix(&coins, sizeof coins);
        mix(&keys, sizeof keys);
        return h;
    }

    static ShippedBoard Board(const std::string& path) {
        for (const ShippedBoard& b : autoplaytest::ShippedBoards())
            if (b.path == path) return b;
        ADD_FAILURE() << path << " is not a shipped board";
        return {path, kelvane::LevelManager::ELevelSelectionPool::Main_ST, 0};
    }
};

class ReplayHash : public ReplayDeterminism, public ::testing::WithParamInterface<ShippedBoard> {};

TEST_P(ReplayHash, MatchesTheStoredValue) {
    const ShippedBoard& b = GetParam();
    const std::string hash = Hex(HashReplay(b));
    nlohmann::json stored = ReadStored();
    if (Recording()) {
        stored[b.path] = hash;
        WriteStored(stored);
        return;
    }
    ASSERT_TRUE(stored.contains(b.path))
        << kHashFile << " has no hash for " << b.path << " (it hashes to " << hash
        << "); record it with " << kRecordVariable << "=1";
    EXPECT_EQ(stored[b.path].get<std::string>(), hash)
        << "the replay of " << b.path << " now hashes to " << hash
        << "; if the change in play is meant, record the new values with " << kRecordVariable
        << "=1 and commit " << kHashFile;
}

INSTANTIATE_TEST_SUITE_P(Content, ReplayHash, ::testing::ValuesIn(autoplaytest::ShippedBoards()),
                         [](const ::testing::TestParamInfo<ShippedBoard>& info) {
                             return autoplaytest::BoardTestName(info.param.path);
                         });

TEST_F(ReplayDeterminism, StoredHashesAreThoseOfTheShippedBoards) {
    std::set<std::string> shipped;
    for (const ShippedBoard& b : autoplaytest::ShippedBoards()) shipped.insert(b.path);
    ASSERT_FALSE(shipped.empty());
    nlohmann::json stored = ReadStored();
    std::set<std::string> kept;
    for (auto it = stored.begin(); it != stored.end(); ++it) kept.insert(it.key());
    if (Recording()) {
        for (const std::string& key : kept)
            if (!shipped.count(key)) stored.erase(key);
        WriteStored(stored);
        return;
    }
    EXPECT_EQ(kept, shipped) << kHashFile << " lists other boards than the shipped ones; record "
                             << "it again with " << kRecordVariable << "=1";
}

TEST_F(ReplayDeterminism, AReplayRepeatsWhateverRanBefore) {
    // Nothing that other replays or other users of the shared random generator leave
    // behind may change a replay; the generator decides, for one, whether a key shows.
    const ShippedBoard tour = Board("templates/boards/main/grand_tour");
    const std::uint64_t first = HashReplay(tour);
    for (int draws = 1; draws <= 4; ++draws) {
        for (int i = 0; i < draws; ++i) engine::Random::Value();
        EXPECT_EQ(HashReplay(tour), first) << "after " << draws << " draws of the generator";
    }
    HashReplay(Board("templates/boards/bonus/coin_rain"));
    HashReplay(Board("templates/boards/start/first_drop"));
    EXPECT_EQ(HashReplay(tour), first) << "after other boards";
}

TEST_F(ReplayDeterminism, ThePhaseOfThePhysicsStepChangesThePath) {
    // The hash sees the path: the same board with the physics step half a frame along
    // takes a slightly different one (and still wins, which the board tests check).
    const ShippedBoard tour = Board("templates/boards/main/grand_tour");
    EXPECT_NE(HashReplay(tour, 0), HashReplay(tour, 3));
}

}  // namespace
