/*
 * Passes whole-file texts from the calling thread to one background thread through a queue guarded
 * by a single mutex. Submit queues a job and signals _wake; Run takes it, makes and writes the
 * text with the mutex released, then signals _done, on which Wait and Stop sleep. A job leaves
 * _jobs before it is written, so idle means both an empty queue and _writing false.
 */
#include "engine/platform/async_file_writer.h"

#include <utility>

#include "engine/platform/atomic_file.h"

namespace engine {

AsyncFileWriter::~AsyncFileWriter() {
    Stop();
}

void AsyncFileWriter::Stop() {
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [this] { return _jobs.empty() && !_writing; });
        if (!_thread.joinable()) return;
        _stop = true;
    }
    _wake.notify_all();
    // Joined with the mutex released, since Run needs it to see _stop and return.
    _thread.join();
    std::lock_guard lock(_mutex);
    // Cleared so that a thread started later does not return at its first empty queue.
    _stop = false;
}

void AsyncFileWriter::Start() {
    std::lock_guard lock(_mutex);
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
}

void AsyncFileWriter::Submit(const std::string& path, TextMaker makeText) {
    TextMaker dropped;  // released outside the lock
    {
        std::lock_guard lock(_mutex);
        // The waiting text of the same file is replaced, not written first: the file skips
        // straight to the newer whole text.
        if (!_jobs.empty() && _jobs.back().path == path)
            dropped = std::exchange(_jobs.back().makeText, std::move(makeText));
        else
            _jobs.push_back({path, std::move(makeText)});
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

void AsyncFileWriter::Wait() {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _jobs.empty() && !_writing; });
}

bool AsyncFileWriter::Idle() {
    std::lock_guard lock(_mutex);
    return _jobs.empty() && !_writing;
}

std::string AsyncFileWriter::TakeFailure() {
    std::lock_guard lock(_mutex);
    return std::exchange(_failure, std::string());
}

void AsyncFileWriter::SetWriteHook(WriteHook hook) {
    std::lock_guard lock(_mutex);
    _hook = std::move(hook);
}

void AsyncFileWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, nothing left
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _writing = true;
        // Copied under the lock, so SetWriteHook can replace _hook while this write still uses the
        // old one.
        WriteHook hook = _hook;
        lock.unlock();
        const std::string text = job.makeText();
        job.makeText = nullptr;
        if (hook) hook(job.path, text);
        std::string why;
        const bool ok = AtomicFile::Write(job.path, text, &why);
        lock.lock();
        _writing = false;
        // A later success leaves an earlier reason in place until TakeFailure collects it.
        if (!ok) _failure = why;
        _done.notify_all();
    }
}

}  // namespace engine
