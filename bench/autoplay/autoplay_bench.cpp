// How much faster than real time the headless game plays: the autoplay bot plays levels
// from a fresh profile through the whole game (boot, menus, boards, win screens, the
// profile written to a data folder on disk), and the simulated game time is set against
// the wall-clock time the run took.
//
//   AutoplayLevels      one headless run of the bot over kLevels levels
// The ratio line autoplay-vs-realtime should stay at or above 100.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/game_boot.h"
#include "game/game_options.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 20;
constexpr double kFrameSeconds = 1.0 / 60.0;  // the headless driver's frame

struct AutoplayRun {
    double wallSeconds = 0;
    long long frames = 0;
    bool complete = false;
};

// One run of the game binary's main loop in this process, on a fresh data folder.
AutoplayRun RunAutoplay() {
    AutoplayRun run;
    std::string templ =
        (std::filesystem::temp_directory_path() / "kelvane-autoplay-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return run;
    const std::string data = buf.data();

    engine::World::Reset();
    engine::Statics::ResetAll();
    engine::Log::SetConsoleEnabled(false);
    // The report lines are the bot's output for people; here only the count matters.
    std::FILE* sink = std::fopen("/dev/null", "w");
    kelvane::AutoplayBot::SetReportOutput(sink);

    kelvane::GameOptions options;
    options.headless = true;
    options.autoplay = kLevels;
    options.dataDir = data;
    engine::AppOptions app;
    app.headless = true;
    const auto t0 = Clock::now();
    engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(options); });
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.frames = engine::App::FramesRun();
    run.complete = kelvane::AutoplayBot::LevelsReported() == kLevels;

    kelvane::AutoplayBot::Uninstall();
    kelvane::AutoplayBot::SetReportOutput(stdout);
    if (sink) std::fclose(sink);
    engine::World::Reset();
    engine::Statics::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return run;
}

void BM_AutoplayLevels(benchmark::State& state) {
    long long frames = 0;
    for (auto _ : state) {
        const AutoplayRun run = RunAutoplay();
        frames = run.frames;
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["levels"] = kLevels;
}

BENCHMARK(BM_AutoplayLevels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    std::vector<double> ratios;
    AutoplayRun last;
    for (int r = 0; r < 5; ++r) {
        last = RunAutoplay();
        if (last.wallSeconds > 0)
            ratios.push_back(static_cast<double>(last.frames) * kFrameSeconds / last.wallSeconds);
    }
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf(
        "autoplay of %d levels%s: %lld frames (%.1f s of game time) in %.3f s of wall-clock time "
        "(median of %zu runs)\n",
        kLevels, last.complete ? "" : " (NOT ALL PLAYED)", last.frames,
        static_cast<double>(last.frames) * kFrameSeconds,
        static_cast<double>(last.frames) * kFrameSeconds / median, ratios.size());
    kelvane_bench::PrintRatio("autoplay-vs-realtime", median);
}, "autoplay-vs-realtime");

}  // namespace
