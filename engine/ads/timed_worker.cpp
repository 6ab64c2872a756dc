/*
 * Runs queued tasks one at a time on a thread of its own, in order of due time, on a timeline that
 * follows either the steady clock or a virtual time moved by hand. Schedule files a task under its
 * due time and id and wakes Loop, which takes out the earliest due task and runs it with the mutex
 * released, so a task may itself schedule or cancel others. Advance and WaitIdle block on _idle
 * until nothing due is left, and Stop drops what still waits and joins the thread.
 */
#include "engine/ads/timed_worker.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

TimedWorker::TimedWorker(WorkerClock clock) : _clock(clock), _realBase(SteadyClock::now()) {
    _thread = std::thread([this] { Loop(); });
    _threadId = _thread.get_id();
}

TimedWorker::~TimedWorker() {
    assert(!IsWorkerThread() && "a TimedWorker cannot be destroyed by one of its own tasks");
    Stop();
}

double TimedWorker::Now() const {
    std::lock_guard lock(_mutex);
    return NowLocked();
}

WorkerClock TimedWorker::Clock() const {
    std::lock_guard lock(_mutex);
    return _clock;
}

void TimedWorker::SetClock(WorkerClock clock) {
    {
        std::lock_guard lock(_mutex);
        if (clock == _clock) return;
        double now = NowLocked();
        if (clock == WorkerClock::Virtual) {
            _virtualNow = now;
            _virtualTarget = now;
        } else {
            _realOffset = now;
            _realBase = SteadyClock::now();
        }
        _clock = clock;
    }
    _wake.notify_all();
}

TimedWorker::TaskId TimedWorker::Post(std::function<void()> task) {
    return Schedule(0.0, std::move(task));
}

TimedWorker::TaskId TimedWorker::Schedule(double delaySeconds, std::function<void()> task) {
    if (!(delaySeconds >= 0.0)) delaySeconds = 0.0;  // also catches NaN
    TaskId id = 0;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return 0;
        id = ++_nextId;
        double due = NowLocked() + delaySeconds;
        _tasks.emplace(Key{due, id}, std::move(task));
        _dueOf.emplace(id, due);
    }
    _wake.notify_all();
    return id;
}

bool TimedWorker::Cancel(TaskId id) {
    // A captured object's destructor may call back into the worker, which would deadlock with the
    // mutex held.
    std::function<void()> dropped;  // destroyed after the lock is released
    {
        std::lock_guard lock(_mutex);
        auto it = _dueOf.find(id);
        // Loop erases a task's entry before running it, so false also covers a task that is
        // running or done.
        if (it == _dueOf.end()) return false;
        auto task = _tasks.find(Key{it->second, id});
        dropped = std::move(task->second);
        _tasks.erase(task);
        _dueOf.erase(it);
    }
    // The idle state may have changed: the cancelled task may have been the one due.
    _idle.notify_all();
    return true;
}

std::size_t TimedWorker::PendingTasks() const {
    std::lock_guard lock(_mutex);
    return _tasks.size();
}

void TimedWorker::Advance(double seconds) {
    std::unique_lock lock(_mutex);
    if (_clock != WorkerClock::Virtual) {
        lock.unlock();
        Log::Warning("ad worker: Advance ignored, the worker runs on the real clock");
        return;
    }
    // Only the target jumps; Loop moves the time up task by task. With tasks due at 1.0 and 3.0,
    // Advance(2.0) from 0 runs the first at 1.0, and anything it schedules 0.5 later still runs at
    // 1.5 within the same call.
    if (seconds > 0.0) _virtualTarget += seconds;
    _wake.notify_all();
    // The calling task counts as running, so waiting here would never end; Loop picks up the newly
    // due tasks once it returns.
    if (IsWorkerThread()) return;
    _idle.wait(lock, [this] { return _stopping || IdleLocked(); });
    // With nothing due the wait ends at once, perhaps before Loop has moved the time, so it is
    // brought up to the target here too.
    if (_clock == WorkerClock::Virtual) _virtualNow = std::max(_virtualNow, _virtualTarget);
}

void TimedWorker::WaitIdle() {
    if (IsWorkerThread()) return;  // waiting for ourselves would never end
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || IdleLocked(); });
    if (_clock == WorkerClock::Virtual) _virtualNow = std::max(_virtualNow, _virtualTarget);
}

void TimedWorker::Stop() {
    std::map<Key, std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_tasks);
        _dueOf.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
    dropped.clear();
    // A repeated Stop finds the thread already joined and ends here.
    if (!_thread.joinable()) return;
    if (IsWorkerThread()) {
        // A task stopping its own worker: the loop ends after the task, the owner joins.
        return;
    }
    _thread.join();
}

void TimedWorker::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        double nextDue = 0.0;
        if (!_tasks.empty()) {
            auto first = _tasks.begin();
            nextDue = first->first.first;
            // Virtual due times are held against the target, since the current time trails behind
            // it until the tasks in between have run.
            bool due =
                _clock == WorkerClock::Real ? nextDue <= NowLocked() : nextDue <= _virtualTarget;
            if (due) {
                if (_clock == WorkerClock::Virtual) _virtualNow = std::max(_virtualNow, nextDue);
                std::function<void()> task = std::move(first->second);
                _dueOf.erase(first->first.second);
                _tasks.erase(first);
                // The task has left the map, so this flag alone keeps waiters from seeing the
                // worker as idle while it runs.
                _running = true;
                lock.unlock();
                try {
                    task();
                } catch (const std::exception& e) {
                    Log::Error(std::string("ad worker: a task failed: ") + e.what());
                } catch (...) {
                    Log::Error("ad worker: a task failed with an unknown exception");
                }
                task = nullptr;  // its captures go before the lock is taken again
                lock.lock();
                _running = false;
                continue;
            }
        }
        if (_clock == WorkerClock::Virtual) _virtualNow = std::max(_virtualNow, _virtualTarget);
        _idle.notify_all();
        // Virtual due times cannot arrive by themselves, so only a notify matters; a stray wake-up
        // just goes round the loop again.
        if (_tasks.empty() || _clock == WorkerClock::Virtual) {
            _wake.wait(lock);
        } else {
            _wake.wait_until(lock, SteadyAt(nextDue));
        }
    }
    _running = false;
    _idle.notify_all();
}

double TimedWorker::NowLocked() const {
    if (_clock == WorkerClock::Virtual) return _virtualNow;
    return _realOffset + std::chrono::duration<double>(SteadyClock::now() - _realBase).count();
}

bool TimedWorker::IdleLocked() const {
    if (_running) return false;
    if (_tasks.empty()) return true;
    double nextDue = _tasks.begin()->first.first;
    // Strictly later, to match Loop, which runs a task due exactly now.
    return _clock == WorkerClock::Virtual ? nextDue > _virtualTarget : nextDue > NowLocked();
}

// The reverse of NowLocked on the real clock: with an offset of 12.5, a task due at 14.0 maps to
// 1.5 seconds after the base.
TimedWorker::SteadyClock::time_point TimedWorker::SteadyAt(double timeline) const {
    auto offset = std::chrono::duration<double>(std::max(0.0, timeline - _realOffset));
    // Rounded up, so the thread never wakes a hair early and spins until the task is due.
    return _realBase + std::chrono::ceil<SteadyClock::duration>(offset);
}

}  // namespace engine
