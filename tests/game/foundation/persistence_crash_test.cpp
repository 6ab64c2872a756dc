// A writer process that changes preference values and saves the profile in a tight loop is
// killed at random moments; every time, the store must reopen whole, at the state after one
// of the writer's steps: never torn, never a mix of steps, never older than a step whose
// write the writer had waited for, never newer than the step being flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/prefs_int_array.h"
#include "game/foundation/profile.h"
#include "game/foundation/saves.h"
#include "tests/support/prefs_fixture.h"

using engine::PrefsStore;
using kelvane::Saves;

namespace {

constexpr int kKinds = 4;  // soft currency, selected item, profile, int array
constexpr const char* kProfileKey = "Kelvane_ProfileData";
constexpr const char* kArrayKey = "Recent";
constexpr int kReady = -1;      // sent once the writer has opened the store
constexpr int kDurableEvery = 8;  // steps between the writer's waits for the disk

/// What the writer sends: a step whose flush has returned, and whether the writer had
/// waited for it to be on disk.
struct Progress {
    int step = 0;
    int durable = 0;
};

/// Runs in the child: step after step, one flushed change each, reporting every step whose
/// flush has returned, and every few steps waiting for the disk and reporting that too.
/// Never returns.
[[noreturn]] void RunWriter(const std::string& folder, int firstStep, int progressFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetConsoleEnabled(false);
    engine::Statics::ResetAll();
    PrefsStore::Open(folder);
    kelvane::Profile profile;
    profile.Load();
    kelvane::PrefsIntArray recent(kArrayKey);
    const Progress ready{kReady, 0};
    if (::write(progressFd, &ready, sizeof ready) != sizeof ready) ::_exit(3);
    for (int step = firstStep; step < firstStep + 1'000'000; ++step) {
        switch (step % kKinds) {
            case 0:
                Saves::SoftCurrency().SetValue(step);
                break;
            case 1:
                Saves::SelectedStoreItem().SetValue("skin_" + std::to_string(step));
                break;
            case 2:
                profile.Data().SetLevel(step);
                profile.Data().SetKeysGotLevelList({step, step + 1});
                profile.Save();
                break;
            default:
                recent.SetValue(std::vector<int>{step, -step});
                break;
        }
        Progress report{step, 0};
        if (step % kDurableEvery == 0) report.durable = PrefsStore::WaitForWrites() ? 1 : 0;
        if (::write(progressFd, &report, sizeof report) != sizeof report) ::_exit(3);
    }
    ::_exit(4);  // never killed: the parent reports it
}

/// The last step up to s that changed the value of the kind; 0 when none did.
int LastStep(int kind, int s) {
    if (s < 1) return 0;
    int last = s - ((s % kKinds) - kind + kKinds) % kKinds;
    return last >= 1 ? last : 0;
}

/// Whether the open store holds exactly the state after step s, saying what differs.
bool StoreIsAtStep(int s, std::string& why) {
    why.clear();
    const int soft = LastStep(0, s), item = LastStep(1, s), level = LastStep(2, s),
              array = LastStep(3, s);
    if (PrefsStore::GetInt("SoftCurrency", 0) != soft) why += " SoftCurrency";
    const std::string selected = PrefsStore::GetString("SelectedStoreItem", "");
    if (selected != (item ? "skin_" + std::to_string(item) : "")) why += " SelectedStoreItem";

    const std::string profileText = PrefsStore::GetString(kProfileKey, "");
    if (level == 0) {
        if (!profileText.empty()) why += " profile";
    } else {
        kelvane::ProfileData d;
        std::string error;
        if (!engine::JsonRecord::FromJson(profileText, d, &error)) {
            why += " profile unreadable (" + error + ")";
        } else if (d.Level() != level ||
                   d.KeysGotLevelList() != std::vector<int>{level, level + 1}) {
            why += " profile";
        }
    }

    const std::string arrayText = PrefsStore::GetString(kArrayKey, "");
    if (array == 0) {
        if (!arrayText.empty()) why += " array";
    } else {
        kelvane::PrefsIntArray::ArrayWrapper w;
        if (!engine::JsonRecord::FromJson(arrayText, w) ||
            w.Array != std::vector<int>{array, -array})
            why += " array";
    }
    return why.empty();
}

using PersistenceCrash = testing_support::PrefsFixture;

TEST_F(PersistenceCrash, KilledWriterLeavesEveryValueFlushedOrInFlightNeverTorn) {
    PrefsStore::Reset();
    std::mt19937 rng(20240611);
    // The longest wait before a kill, kept near a few steps of the writer however fast it
    // runs here (sanitizers and a loaded machine slow it down).
    int maxDelayUs = 4000;
    const int kKills = 500;
    int done = 0;  // the step the file was found at
    int inFlightSeen = 0;  // kills that left the step being flushed
    int laggingSeen = 0;   // kills that left the file behind the flushes that had returned

    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(dir.Path(), done + 1, fds[1]);
        }
        ::close(fds[1]);
        // Half the kills count from the fork, so some land while the writer starts up; the
        // others from the writer's first report, so a slow start (sanitizers) still leaves
        // most of them among the flushes.
        Progress got;
        if (round % 2 == 1) {
            if (::read(fds[0], &got, sizeof got) != sizeof got || got.step != kReady) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "the writer did not start";
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself with status " << status;

        const int before = done;
        int reported = done;  // the last step whose flush returned
        int durable = done;   // the last step the writer saw on disk
        while (::read(fds[0], &got, sizeof got) == sizeof got) {
            if (got.step == kReady) continue;
            reported = got.step;
            if (got.durable) durable = got.step;
        }
        ::close(fds[0]);

        engine::LogCapture log;
        ASSERT_TRUE(PrefsStore::Open(dir.Path())) << "round " << round;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front().text;
        // The newest step first: the file holds the state after exactly one of them.
        int found = -1;
        std::string whyNewest, whyOldest;
        for (int s = reported + 1; s >= durable && found < 0; --s) {
            std::string why;
            if (StoreIsAtStep(s, why)) found = s;
            if (s == reported + 1) whyNewest = why;
            if (s == durable) whyOldest = why;
        }
        if (found < 0) {
            FAIL() << "round " << round << ": no step from " << durable << " (on disk) to "
                   << reported + 1 << " (being flushed) matches the store; from step "
                   << reported + 1 << " it differs in" << whyNewest << ", from step " << durable
                   << " in" << whyOldest;
        }
        if (found == reported + 1) ++inFlightSeen;
        if (found < reported) ++laggingSeen;
        done = found;
        // Kills should land among the disk's writes: later when none got through, sooner
        // when a round got through many.
        if (round % 2 == 1) {
            if (found == before) maxDelayUs = std::min(maxDelayUs * 5 / 4, 100'000);
            if (found > before + 3) maxDelayUs = std::max(maxDelayUs * 4 / 5, 500);
        }
        PrefsStore::Reset();  // read only: the next writer starts from the file
        // Only the store's own file (none before the first flush): no temporary left over.
        const auto names = dir.Names();
        ASSERT_TRUE(names.empty() || names == std::vector<std::string>{"prefs.json"})
            << "round " << round << ": " << names.size() << " files";
    }
    RecordProperty("steps", done);
    RecordProperty("inFlightKills", inFlightSeen);
    RecordProperty("laggingKills", laggingSeen);
    // Proof that the kills met real writing; a loaded machine (sanitizers, parallel tests)
    // leaves far fewer steps than a quiet one, so the bar is low.
    EXPECT_GT(done, 10) << "the writers hardly wrote anything";
}

}  // namespace
