// Cost of the preferences store's flush and of the profile record's JSON, with a store
// shaped like the game's: the eleven values, a few dozen store items, the profile.
//
//   PrefsFlushOneChange        what the frame pays: the snapshot handed to the writer
//   PrefsFlushOneChangeToDisk  the same change waited for until it is synced on disk
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/profile_data.h"

namespace {

std::string MakeFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "kelvane-bench-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    return ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void FillLikeTheGame() {
    for (const char* key :
         {"PrivacyPolicy", "SoundSetting", "VibrationSetting", "SoftCurrency", "HardCurrency",
          "Level", "ChestKeys", "SkinsFromGift", "AdvertisingDisabled", "AppLaunches"})
        engine::PrefsStore::SetInt(key, 1234);
    engine::PrefsStore::SetString("SelectedStoreItem", "skin_ball_07");
    for (int i = 0; i < 40; ++i) {
        const std::string id = "skin_ball_" + std::to_string(i);
        engine::PrefsStore::SetInt(id, 1);
        engine::PrefsStore::SetInt(id + "Locked", i % 2);
        engine::PrefsStore::SetInt(id + "VideoAdsCount", i % 3);
    }
    kelvane::ProfileData d;
    d.SetKeysGotLevelList({3, 17, 29});
    d.SetLevel(140);
    engine::PrefsStore::SetString("Kelvane_ProfileData", engine::JsonRecord::ToJson(d));
}

/// One changed value flushed, as every coin or key change is; toDisk waits for the sync.
void FlushOneChange(benchmark::State& state, bool toDisk) {
    engine::Log::SetConsoleEnabled(false);
    const std::string folder = MakeFolder();
    engine::PrefsStore::Open(folder);
    FillLikeTheGame();
    int coins = 0;
    for (auto _ : state) {
        engine::PrefsStore::SetInt("SoftCurrency", ++coins);
        benchmark::DoNotOptimize(engine::PrefsStore::Flush());
        if (toDisk) benchmark::DoNotOptimize(engine::PrefsStore::WaitForWrites());
    }
    engine::PrefsStore::Reset();
    std::filesystem::remove_all(folder);
}

void BM_PrefsFlushOneChange(benchmark::State& state) { FlushOneChange(state, false); }
BENCHMARK(BM_PrefsFlushOneChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsFlushOneChangeToDisk(benchmark::State& state) { FlushOneChange(state, true); }
BENCHMARK(BM_PrefsFlushOneChangeToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Opening the store: reading and checking the file.
void BM_PrefsOpen(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string folder = MakeFolder();
    engine::PrefsStore::Open(folder);
    FillLikeTheGame();
    engine::PrefsStore::Close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PrefsStore::Open(folder));
        engine::PrefsStore::Reset();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

void BM_ProfileToJson(benchmark::State& state) {
    kelvane::ProfileData d;
    d.SetKeysGotLevelList({3, 17, 29});
    d.SetLevel(140);
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonRecord::ToJson(d));
}
BENCHMARK(BM_ProfileToJson);

void BM_ProfileFromJson(benchmark::State& state) {
    kelvane::ProfileData d;
    d.SetKeysGotLevelList({3, 17, 29});
    const std::string text = engine::JsonRecord::ToJson(d);
    for (auto _ : state) {
        kelvane::ProfileData back;
        benchmark::DoNotOptimize(engine::JsonRecord::FromJson(text, back));
    }
}
BENCHMARK(BM_ProfileFromJson);

}  // namespace
