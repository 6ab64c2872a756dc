#pragma once
// A background thread that runs tasks at their due time, in due order, on a real or a
// virtual clock. The simulated ad network does all its work and all its callbacks here.
//
// Time is a timeline of seconds starting at 0 when the worker starts. On the real clock
// it follows std::chrono::steady_clock and the thread sleeps until the next task is due.
// On the virtual clock time stands still until Advance moves it; Advance runs every task
// that falls due on the way, each at its own due time (a task scheduled from inside a
// task counts from that task's due time), so runs repeat exactly and take no real time.
// Tasks due at the same time run in the order they were scheduled.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace engine {

/// Which clock a TimedWorker runs on.
enum class WorkerClock {
    Real,     // steady real time; tasks fall due by themselves
    Virtual,  // time moves only through Advance
};

class TimedWorker {
public:
    /// Identifies one scheduled task; 0 is never a valid id.
    using TaskId = std::uint64_t;

    /// Starts the thread on the given clock.
    explicit TimedWorker(WorkerClock clock = WorkerClock::Real);
    /// Stops the thread: pending tasks are dropped, a running one finishes first.
    /// Must not run on the worker thread itself.
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    /// The current time on the timeline, in seconds since the worker started. Inside a
    /// task on the virtual clock, that task's due time.
    double Now() const;
    WorkerClock Clock() const;
    /// Switches the clock; the timeline carries on from the current time without a jump.
    void SetClock(WorkerClock clock);

    /// Runs the task on the worker thread as soon as possible (due now).
    TaskId Post(std::function<void()> task);
    /// Runs the task on the worker thread once delaySeconds have passed (negative or NaN
    /// delays count as 0).
    TaskId Schedule(double delaySeconds, std::function<void()> task);
    /// Drops a task that has not started; true when it was still pending.
    bool Cancel(TaskId id);
    /// Tasks scheduled and not yet started.
    std::size_t PendingTasks() const;

    /// Virtual clock: moves time on by the seconds and returns once every task due by
    /// then has run (from the worker thread itself it returns at once; the worker catches
    /// up after the running task). On the real clock it only logs a warning.
    void Advance(double seconds);
    /// Returns once no task is running and none is due now.
    void WaitIdle();
    /// Stops the thread as the destructor does; later tasks are ignored. Idempotent.
    void Stop();

    /// True when called on the worker thread.
    bool IsWorkerThread() const { return std::this_thread::get_id() == _threadId; }
    /// The worker thread's id.
    std::thread::id ThreadId() const { return _threadId; }

private:
    using SteadyClock = std::chrono::steady_clock;
    using Key = std::pair<double, TaskId>;  // due time, then scheduling order

    void Loop();
    double NowLocked() const;
    bool IdleLocked() const;
    SteadyClock::time_point SteadyAt(double timeline) const;

    mutable std::mutex _mutex;
    std::condition_variable _wake;  // the worker waits here for work or time
    std::condition_variable _idle;  // Advance and WaitIdle wait here
    WorkerClock _clock;
    SteadyClock::time_point _realBase;
    double _realOffset = 0.0;     // timeline value at _realBase
    double _virtualNow = 0.0;     // virtual time as tasks have reached it
    double _virtualTarget = 0.0;  // virtual time as Advance has asked for
    std::map<Key, std::function<void()>> _tasks;
    std::unordered_map<TaskId, double> _dueOf;
    TaskId _nextId = 0;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
    std::thread::id _threadId;
};

}  // namespace engine
