// The worst frame of a replayed session against its median frame, with every frame drawn as
// a player's is: the autoplay bot plays through the whole game headless, each frame drawn
// into an offscreen target of the window's size (540x960, nothing saved), and every frame
// is timed from its start to the next one's, so level loads, advert callbacks, panels shown
// for the first time and preference flushes (the profile goes to a data folder on disk)
// all count.
//
// A session is two launches of the game on fresh data folders:
//   first launch   from an empty profile: boot, the consent, the menu, the six start boards
//                  and the first main board, with their win screens, adverts and the chest
//                  room the third key opens;
//   second launch  from a profile saved on the last main board before the first bonus
//                  level: boot, that board, then the bonus board and their win screens.
// The session replays exactly, so it is run a few times and each frame keeps its least
// time: what the frame's own work costs, without the moments the system took the processor
// away. The first session in a process is not counted: it meets every file cold.
//
// Besides the ratio, it prints the worst frames with what the game showed then (scenes,
// panel, board, advert) and what happened in them (boards built, scenes loaded, panels
// opened, texts rasterised, images decoded, preference files written), so a spike names
// its cause. The ratio line worst-vs-median-frame should stay at or below 3.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/ads/ad_network_provider.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/game_boot.h"
#include "game/game_options.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// The pools as the game's profile stores them.
constexpr int kMainPool = 1;

struct Launch {
    const char* name;
    int levels;     // level ends the bot plays
    int fromLevel;  // the saved profile's level; negative: an empty profile
};

// Levels 0-5 are the start boards, level 6 the first main board; the level after 14's win
// is the first bonus level.
constexpr Launch kLaunches[] = {{"first launch", 7, -1}, {"second launch", 2, 14}};
constexpr int kReplays = 2;
constexpr int kWorstShown = 5;

/// One frame as timed, with what the game showed and did in it.
struct Frame {
    double seconds = 0;
    std::string note;
};

struct Session {
    std::vector<Frame> frames;  // both launches, one after the other
    bool complete = true;
};

const char* PanelName(int id) {
    switch (static_cast<kelvane::EPanelType>(id)) {
        case kelvane::EPanelType::MainPanel: return "menu";
        case kelvane::EPanelType::GamePlayPanel: return "play";
        case kelvane::EPanelType::Store: return "store";
        case kelvane::EPanelType::Chest: return "chest room";
        case kelvane::EPanelType::Settings: return "settings";
        case kelvane::EPanelType::Win: return "win screen";
    }
    return "none";
}

/// The game's state at a frame's end and what changed since the frame before.
class Watcher {
public:
    Watcher() {
        engine::PrefsStore::SetWriteHook([this](const std::string&) { ++_writes; });
    }
    ~Watcher() { engine::PrefsStore::SetWriteHook(nullptr); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    std::string Note() {
        std::string shown, did;
        std::string scenes;
        for (engine::Scene* s : engine::World::LoadedScenes())
            scenes += (scenes.empty() ? "" : "+") + s->Name();
        shown = "scene " + (scenes.empty() ? std::string("none") : scenes);
        if (scenes != _scenes && !_scenes.empty()) did += ", scenes now " + scenes;
        _scenes = scenes;

        const int panel = kelvane::UI::Instance() ? kelvane::UI::Instance()->CurrentPanelId() : 0;
        shown += std::string(", panel ") + PanelName(panel);
        if (panel != _panel) did += std::string(", opened ") + PanelName(panel);
        _panel = panel;

        const kelvane::LevelManager* levels = kelvane::LevelManager::TryInstance();
        const kelvane::Level* board = levels ? levels->CurrentLevel() : nullptr;
        std::string boardName = board ? levels->CurrentTemplate().path : "";
        boardName = boardName.substr(boardName.find_last_of('/') + 1);
        if (board) shown += ", board " + boardName;
        if (board && board != _board) did += ", built board " + boardName;
        _board = board;

        if (auto net = std::dynamic_pointer_cast<engine::SimulatedAdNetwork>(
                kelvane::AdNetworkProvider::IfMade())) {
            const engine::AdPresentation p = net->Presentation();
            if (p.videoShowing) shown += ", rewarded video";
            if (p.interstitialShowing) shown += ", interstitial";
            if (p.bannerScreenShowing) shown += ", banner page";
        }

        if (const engine::Renderer* r = engine::RenderSystem::GetRenderer()) {
            const auto texts = r->TextsRasterised(), images = r->ImagesDecoded();
            if (texts > _texts) did += ", " + std::to_string(texts - _texts) + " texts rasterised";
            if (images > _images)
                did += ", " + std::to_string(images - _images) + " images decoded";
            _texts = texts;
            _images = images;
        }
        const long long objects = static_cast<long long>(engine::World::ObjectCount());
        if (objects - _objects > 20 || _objects - objects > 20)
            did += ", objects " + std::to_string(_objects) + " -> " + std::to_string(objects);
        _objects = objects;
        const int writes = _writes.load();
        if (writes > _writesSeen) did += ", preferences written";
        _writesSeen = writes;
        return did.empty() ? shown : shown + ";" + did.substr(1);
    }

private:
    std::string _scenes;
    int _panel = 0;
    const kelvane::Level* _board = nullptr;
    std::int64_t _texts = 0, _images = 0;
    long long _objects = 0;
    std::atomic<int> _writes{0};
    int _writesSeen = 0;
};

// One run of the game's main loop in this process, on a fresh data folder on disk; the
// frames are added to the session.
void Play(const Launch& launch, Session& run) {
    std::string templ =
        (std::filesystem::temp_directory_path() / "kelvane-frames-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        run.complete = false;
        return;
    }
    const std::string data = buf.data();
    if (launch.fromLevel >= 0) {
        const nlohmann::json profile = {{"m_version", 1},
                                        {"_level", launch.fromLevel},
                                        {"_stage", 0},
                                        {"_levelManagerSelection", kMainPool}};
        const nlohmann::json prefs = {{"PrivacyPolicy", 1},
                                      {"Kelvane_ProfileData", profile.dump()}};
        std::ofstream(data + "/prefs.json") << prefs.dump();
    }

    engine::World::Reset();
    engine::Statics::ResetAll();
    // The shared generator as a new process has it: every launch, and so every replay,
    // draws the same numbers.
    engine::Random::InitState(0);
    engine::Log::SetConsoleEnabled(false);
    // No report lines: a printed end waits for the disk, which is the bot's doing, not the
    // game's frame.
    kelvane::AutoplayBot::SetReportOutput(nullptr);

    // Each frame starts with the input hooks; this one is added first, so it runs first.
    Watcher watcher;
    Clock::time_point last{};
    const int hook = engine::World::AddHook(engine::FramePhase::Input, [&](float) {
        const auto now = Clock::now();
        if (last != Clock::time_point{})
            run.frames.push_back({std::chrono::duration<double>(now - last).count(), {}});
        last = now;
        if (!run.frames.empty()) run.frames.back().note = launch.name + std::string(": ") + watcher.Note();
    });
    kelvane::GameOptions options;
    options.headless = true;
    options.drawFrames = true;
    options.autoplay = launch.levels;
    options.dataDir = data;
    engine::AppOptions app;
    app.headless = true;
    engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(options); });
    engine::World::RemoveHook(hook);
    run.complete = run.complete && kelvane::AutoplayBot::LevelsReported() == launch.levels;

    kelvane::AutoplayBot::Uninstall();
    kelvane::AutoplayBot::SetReportOutput(stdout);
    engine::World::Reset();
    engine::Statics::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

Session PlaySession() {
    Session s;
    for (const Launch& launch : kLaunches) Play(launch, s);
    return s;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<double> Seconds(const std::vector<Frame>& frames) {
    std::vector<double> v;
    v.reserve(frames.size());
    for (const Frame& f : frames) v.push_back(f.seconds);
    return v;
}

void BM_SessionFrames(benchmark::State& state) {
    double worst = 0, median = 0;
    for (auto _ : state) {
        const Session s = PlaySession();
        const std::vector<double> secs = Seconds(s.frames);
        state.SetIterationTime(std::accumulate(secs.begin(), secs.end(), 0.0));
        worst = secs.empty() ? 0 : *std::max_element(secs.begin(), secs.end());
        median = Median(secs);
        state.counters["frames"] = static_cast<double>(secs.size());
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["median_us"] = median * 1e6;
}

BENCHMARK(BM_SessionFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    std::vector<Frame> least;  // each frame's least time over the replays
    bool complete = true, sameLength = true;
    PlaySession();
    for (int r = 0; r < kReplays; ++r) {
        Session s = PlaySession();
        complete = complete && s.complete;
        if (r == 0) {
            least = std::move(s.frames);
            continue;
        }
        sameLength = sameLength && s.frames.size() == least.size();
        least.resize(std::min(least.size(), s.frames.size()));
        for (std::size_t i = 0; i < least.size(); ++i)
            least[i].seconds = std::min(least[i].seconds, s.frames[i].seconds);
    }
    if (least.empty()) return;
    const double median = Median(Seconds(least));
    std::vector<std::size_t> order(least.size());
    std::iota(order.begin(), order.end(), 0);
    const std::size_t shown = std::min<std::size_t>(kWorstShown, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return least[a].seconds > least[b].seconds; });
    const Frame& worst = least[order[0]];
    std::printf(
        "session of %zu frames%s%s: median frame %.2f ms, worst frame %.2f ms, each frame the "
        "least of %d replays; the worst frames:\n",
        least.size(), complete ? "" : " (NOT ALL LEVELS PLAYED)",
        sameLength ? "" : " (REPLAYS DIFFERED IN LENGTH)", median * 1e3, worst.seconds * 1e3,
        kReplays);
    for (std::size_t k = 0; k < shown; ++k) {
        const Frame& f = least[order[k]];
        std::printf("  frame %zu: %.2f ms (%.1fx median) %s\n", order[k], f.seconds * 1e3,
                    f.seconds / median, f.note.c_str());
    }
    kelvane_bench::PrintRatio("worst-vs-median-frame", worst.seconds / median);
}, "worst-vs-median-frame");

}  // namespace
