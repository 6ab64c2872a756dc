// Start-up to the first presented frame: the game binary against the smallest SDL program
// that opens a window and presents once, both spawned as fresh processes on the same video
// driver, timed from the spawn to the "first-frame" line each prints once its first frame
// is shown.
//
//   GameStartup           kelvane --mark-first-frame --frames 1, a returning player's data
//   MinimalWindowStartup  kelvane-minimal-window
// The ratio line startup-vs-sdl compares medians of interleaved runs; it should stay at or
// below 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/app/child_process.h"
#include "bench/bench_ratio.h"

namespace {

using kelvane_bench::ChildRun;
using kelvane_bench::RunChild;

constexpr const char* kMarker = "first-frame";

/// A data folder of a player who has launched the game before.
class ReturningPlayer {
public:
    ReturningPlayer() : _path(kelvane_bench::MakeTempFolder("kelvane-startup")) {
        if (!_path.empty()) Start();
    }
    ~ReturningPlayer() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    ReturningPlayer(const ReturningPlayer&) = delete;
    ReturningPlayer& operator=(const ReturningPlayer&) = delete;

    ChildRun Start() const { return StartGame(_path); }

    static ChildRun StartGame(const std::string& dataDir) {
        return RunChild({KELVANE_GAME_BINARY, "--mark-first-frame", "--frames", "1", "--data-dir",
                         dataDir},
                        kelvane_bench::VideoDriverEnv(), kMarker);
    }

private:
    std::string _path;
};

ChildRun StartMinimal() {
    return RunChild({KELVANE_MINIMAL_WINDOW_BINARY}, kelvane_bench::VideoDriverEnv(), kMarker);
}

void Report(benchmark::State& state, const ChildRun& run) {
    if (!run.ok || run.markerSeconds < 0) {
        state.SkipWithError("the program did not show a first frame");
        return;
    }
    state.SetIterationTime(run.markerSeconds);
}

void BM_GameStartup(benchmark::State& state) {
    ReturningPlayer player;
    for (auto _ : state) Report(state, player.Start());
}

void BM_MinimalWindowStartup(benchmark::State& state) {
    for (auto _ : state) Report(state, StartMinimal());
}

BENCHMARK(BM_GameStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_MinimalWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    ReturningPlayer player;
    std::vector<double> game, minimal, firstLaunch;
    bool failed = false;
    for (int r = 0; r < 31; ++r) {
        // Alternate the order so that neither always follows the other's disk and cache use.
        const ChildRun a = r % 2 == 0 ? player.Start() : StartMinimal();
        const ChildRun b = r % 2 == 0 ? StartMinimal() : player.Start();
        const ChildRun& g = r % 2 == 0 ? a : b;
        const ChildRun& m = r % 2 == 0 ? b : a;
        failed = failed || g.markerSeconds < 0 || m.markerSeconds < 0 || !g.ok || !m.ok;
        game.push_back(g.markerSeconds);
        minimal.push_back(m.markerSeconds);
        if (r % 4 == 0) {
            // The very first launch writes the new player's values as it starts.
            const std::string fresh = kelvane_bench::MakeTempFolder("kelvane-startup-first");
            firstLaunch.push_back(ReturningPlayer::StartGame(fresh).markerSeconds);
            std::error_code ec;
            std::filesystem::remove_all(fresh, ec);
        }
    }
    const std::string driver = kelvane_bench::VideoDriver();
    std::printf(
        "start-up to the first presented frame (video driver %s)%s: game %.1f ms (a first launch "
        "%.1f ms), minimal SDL window %.1f ms (medians of %zu)\n",
        driver.empty() ? "of the display" : driver.c_str(), failed ? " (SOME RUNS FAILED)" : "",
        kelvane_bench::Median(game) * 1e3, kelvane_bench::Median(firstLaunch) * 1e3,
        kelvane_bench::Median(minimal) * 1e3, game.size());
    kelvane_bench::PrintRatio("startup-vs-sdl",
                              kelvane_bench::Median(game) / kelvane_bench::Median(minimal));
}, "startup-vs-sdl");

}  // namespace
