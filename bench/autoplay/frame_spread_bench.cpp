// The worst frame of a replayed headless session against its median frame: the autoplay bot
// plays kLevels levels through the whole game (boot, menus, boards, win screens, adverts,
// the profile flushed to a data folder on disk), and every frame is timed from its start to
// the next one's, so level loads, advert callbacks and preference flushes all count.
//
// The session replays exactly, so it is run a few times and each frame keeps its least
// time: what the frame's own work costs, without the moments the system took the processor
// away. The ratio line worst-vs-median-frame should stay at or below 3.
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

constexpr int kLevels = 20;  // past the start boards and the first bonus level
constexpr int kSessions = 5;

struct Session {
    std::vector<double> frames;  // seconds, frame by frame
    bool complete = false;
};

// One run of the game's main loop in this process, on a fresh data folder on disk.
Session Play() {
    Session run;
    std::string templ =
        (std::filesystem::temp_directory_path() / "kelvane-frames-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return run;
    const std::string data = buf.data();

    engine::World::Reset();
    engine::Statics::ResetAll();
    engine::Log::SetConsoleEnabled(false);
    // No report lines: a printed end waits for the disk, which is the bot's doing, not the
    // game's frame.
    kelvane::AutoplayBot::SetReportOutput(nullptr);

    // Each frame starts with the input hooks; this one is added first, so it runs first.
    Clock::time_point last{};
    const int hook = engine::World::AddHook(engine::FramePhase::Input, [&](float) {
        const auto now = Clock::now();
        if (last != Clock::time_point{})
            run.frames.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    });
    kelvane::GameOptions options;
    options.headless = true;
    options.autoplay = kLevels;
    options.dataDir = data;
    engine::AppOptions app;
    app.headless = true;
    engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(options); });
    engine::World::RemoveHook(hook);
    run.complete = kelvane::AutoplayBot::LevelsReported() == kLevels;

    kelvane::AutoplayBot::Uninstall();
    kelvane::AutoplayBot::SetReportOutput(stdout);
    engine::World::Reset();
    engine::Statics::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_SessionFrames(benchmark::State& state) {
    double worst = 0, median = 0;
    for (auto _ : state) {
        const Session s = Play();
        double total = 0;
        for (double f : s.frames) total += f;
        state.SetIterationTime(total);
        worst = s.frames.empty() ? 0 : *std::max_element(s.frames.begin(), s.frames.end());
        median = Median(s.frames);
        state.counters["frames"] = static_cast<double>(s.frames.size());
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["median_us"] = median * 1e6;
}

BENCHMARK(BM_SessionFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    std::vector<double> least;  // each frame's least time over the sessions
    bool complete = true, sameLength = true;
    // The first session in a process meets every file and cache cold and plays a little
    // differently; the replays after it repeat frame for frame.
    Play();
    for (int r = 0; r < kSessions; ++r) {
        const Session s = Play();
        complete = complete && s.complete;
        if (r == 0) {
            least = s.frames;
            continue;
        }
        sameLength = sameLength && s.frames.size() == least.size();
        least.resize(std::min(least.size(), s.frames.size()));
        for (std::size_t i = 0; i < least.size(); ++i) least[i] = std::min(least[i], s.frames[i]);
    }
    if (least.empty()) return;
    const auto worst = std::max_element(least.begin(), least.end());
    const double median = Median(least);
    std::printf(
        "session of %d levels%s: %zu frames%s, median frame %.1f us, worst frame %.1f us (frame "
        "%td), each frame the least of %d replays\n",
        kLevels, complete ? "" : " (NOT ALL PLAYED)", least.size(),
        sameLength ? "" : " (REPLAYS DIFFERED IN LENGTH)", median * 1e6, *worst * 1e6,
        worst - least.begin(), kSessions);
    kelvane_bench::PrintRatio("worst-vs-median-frame", *worst / median);
}, "worst-vs-median-frame");

}  // namespace
