/*
 * Exercises a worker that runs tasks on its own thread, against a timeline that is either moved by
 * hand or follows real time. On the virtual clock a test schedules work, calls Advance and checks
 * at once, which relies on Advance returning only after the due tasks have run; posted tasks need
 * WaitIdle instead. A shared recorder notes the name, time and thread of its tasks under a mutex,
 * because they run on the worker while the test thread reads. Other tests cover real time, clock
 * switches, a throwing task and shutdown.
 */
#include "engine/ads/timed_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

using engine::TimedWorker;
using engine::WorkerClock;

namespace {

// Records what ran, when on the timeline, and on which thread.
struct Trace {
    std::mutex m;
    std::vector<std::string> names;
    std::vector<double> times;
    std::vector<std::thread::id> threads;

    auto Task(TimedWorker& w, std::string name) {
        // The task refers to this Trace and to the worker without owning them, so both must
        // outlive it; the tests run or cancel their recorded tasks before leaving.
        return [this, &w, name] {
            std::lock_guard lock(m);
            names.push_back(name);
            times.push_back(w.Now());
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(m);
        return names;
    }
};

TEST(AdTimedWorker, VirtualClockRunsTasksInDueOrderAtTheirOwnTimes) {
    TimedWorker w(WorkerClock::Virtual);
    Trace t;
    w.Schedule(3.0, t.Task(w, "c"));
    w.Schedule(1.0, t.Task(w, "a1"));
    w.Schedule(1.0, t.Task(w, "a2"));  // same due time: scheduling order
    w.Schedule(2.0, t.Task(w, "b"));
    // A task that schedules another counts from its own due time, not from the target.
    w.Schedule(0.5, [&] { w.Schedule(2.0, t.Task(w, "nested")); });

    w.Advance(1.5);
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_DOUBLE_EQ(w.Now(), 1.5);

    // Moves from 1.5 to 11.5. The nested task is due at 0.5 + 2.0 = 2.5, between b and c; counted
    // from the 1.5 target it would be due at 3.5, after c.
    w.Advance(10.0);
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"a1", "a2", "b", "nested", "c"}));
    EXPECT_EQ(t.times, (std::vector<double>{1.0, 1.0, 2.0, 2.5, 3.0}));
    EXPECT_DOUBLE_EQ(w.Now(), 11.5);
    for (auto id : t.threads) {
        EXPECT_EQ(id, w.ThreadId());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(AdTimedWorker, CancelDropsOnlyPendingTasks) {
    TimedWorker w(WorkerClock::Virtual);
    Trace t;
    auto dropped = w.Schedule(1.0, t.Task(w, "dropped"));
    auto kept = w.Schedule(1.0, t.Task(w, "kept"));
    EXPECT_TRUE(w.Cancel(dropped));
    EXPECT_FALSE(w.Cancel(dropped));
    EXPECT_EQ(w.PendingTasks(), 1u);
    w.Advance(1.0);
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(w.Cancel(kept));
    // 0 is what Schedule returns for a refused task, so it matches no pending one.
    EXPECT_FALSE(w.Cancel(0));
}

TEST(AdTimedWorker, PostedTasksRunWithoutAdvancingAndWaitIdleWaitsForThem) {
    TimedWorker w(WorkerClock::Virtual);
    Trace t;
    for (int i = 0; i < 50; ++i) w.Post(t.Task(w, std::to_string(i)));
    w.WaitIdle();
    ASSERT_EQ(t.Names().size(), 50u);
    EXPECT_EQ(t.Names().front(), "0");
    EXPECT_EQ(t.Names().back(), "49");
    EXPECT_DOUBLE_EQ(w.Now(), 0.0);
}

TEST(AdTimedWorker, RealClockRunsDelayedTasksBySelf) {
    TimedWorker w(WorkerClock::Real);
    std::promise<std::thread::id> ran;
    auto future = ran.get_future();
    double scheduledAt = w.Now();
    double ranAt = 0.0;
    w.Schedule(0.01, [&] {
        // Written before set_value, so the test thread may read it once the future is ready.
        ranAt = w.Now();
        ran.set_value(std::this_thread::get_id());
    });
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
    EXPECT_GE(ranAt - scheduledAt, 0.01);
}

TEST(AdTimedWorker, SwitchingClocksKeepsTheTimelineContinuous) {
    TimedWorker w(WorkerClock::Virtual);
    w.Advance(5.0);
    w.SetClock(WorkerClock::Real);
    double real = w.Now();
    EXPECT_GE(real, 5.0);
    EXPECT_LT(real, 6.0);
    w.SetClock(WorkerClock::Virtual);
    double frozen = w.Now();
    EXPECT_GE(frozen, real);
    EXPECT_DOUBLE_EQ(w.Now(), frozen);

    engine::LogCapture log;
    w.SetClock(WorkerClock::Real);
    w.Advance(100.0);  // not on the real clock
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Advance ignored"), 1);
    // A jump of 100 would break this bound, which leaves a second for real time to pass.
    EXPECT_LT(w.Now(), frozen + 1.0);
}

TEST(AdTimedWorker, FailingTaskIsLoggedAndTheWorkerGoesOn) {
    engine::LogCapture log;
    TimedWorker w(WorkerClock::Virtual);
    bool after = false;
    w.Post([] { throw std::runtime_error("boom"); });
    w.Post([&] { after = true; });
    w.WaitIdle();
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 1);
}

TEST(AdTimedWorker, DestructionDropsFarTasksWithoutWaitingForThem) {
    bool ran = false;
    {
        TimedWorker w(WorkerClock::Real);
        w.Schedule(3600.0, [&] { ran = true; });
        w.Post([] {});
        // Returns although the one-hour task is still pending: idle means nothing is due, not that
        // the queue is empty.
        w.WaitIdle();
    }
    EXPECT_FALSE(ran);
    TimedWorker stopped(WorkerClock::Virtual);
    stopped.Stop();
    EXPECT_EQ(stopped.Schedule(0.0, [&] { ran = true; }), 0u);
    stopped.Advance(1.0);  // returns at once on a stopped worker
    stopped.WaitIdle();
    EXPECT_FALSE(ran);
}

}  // namespace
