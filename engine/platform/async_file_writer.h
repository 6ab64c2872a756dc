#pragma once
// AsyncFileWriter: whole-file writes on a background thread, each one as crash-safe as
// AtomicFile::Write (a temporary file written and synced, renamed over the file, the folder
// synced), so the caller hands over a snapshot and goes on without waiting for the disk;
// even the text is made from the snapshot on the writer's thread.
//
// - Texts are written one at a time in the order they were handed over. A text still
//   waiting when a newer one for the same file arrives is dropped: a whole-file text
//   replaces the one before it, so the file only moves forward ("last write wins").
// - Wait blocks until everything handed over so far was written or failed; Stop and the
//   destructor wait too, then end the thread.
// - A failed write is kept for TakeFailure; the owner reports it (the writer never logs,
//   so log listeners stay on the owner's thread).
// The thread starts with Start or the first Submit. Start, Submit, Wait, Idle and
// TakeFailure belong to one owner thread; the write hook runs on the writer's thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class AsyncFileWriter {
public:
    /// Called on the writer's thread before each write with the file and its new text.
    using WriteHook = std::function<void(const std::string& path, const std::string& text)>;

    AsyncFileWriter() = default;
    ~AsyncFileWriter();
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    /// Makes a file's whole text on the writer's thread (from a snapshot it holds).
    using TextMaker = std::function<std::string()>;

    /// Starts the thread now when it is not running, so that no later Submit makes it:
    /// making a thread waits on the dynamic loader's lock, held by any library loading on
    /// another thread.
    void Start();
    /// Hands over the file's new whole text, made by makeText on the writer's thread, and
    /// returns at once.
    void Submit(const std::string& path, TextMaker makeText);
    /// Blocks until every text handed over was written or failed.
    void Wait();
    /// Waits as Wait does, then ends the thread; the next Submit starts a new one. Leaves
    /// no thread behind (a process that forks afterwards gets a writer that works).
    void Stop();
    /// True when nothing is waiting or being written.
    bool Idle();
    /// The reason the latest failed write gave, once; empty when none failed since the
    /// last call.
    std::string TakeFailure();
    /// Sets the hook run before each write (tests slow the disk down with it); empty for
    /// none. Takes effect from the next write.
    void SetWriteHook(WriteHook hook);

private:
    struct Job {
        std::string path;
        TextMaker makeText;
    };
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;  // a job came, or stop
    std::condition_variable _done;  // a job finished
    std::deque<Job> _jobs;
    bool _writing = false;
    bool _stop = false;
    std::string _failure;
    WriteHook _hook;
    std::thread _thread;
};

}  // namespace engine
