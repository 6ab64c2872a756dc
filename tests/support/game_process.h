#pragma once
// GameProcess: the game binary started as a child process with no window (the dummy video
// driver), its standard output and standard error each written to a file, so a test can
// read what it printed however it ended: by itself, by a signal, or killed by the test.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace testing_support {

class GameProcess {
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    /// Kills a game still running, so no test leaves one behind.
    ~GameProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }

    /// Starts the game binary with the arguments; its output goes to outFile and errFile
    /// (created or emptied). False when it cannot be started.
    bool Start(const std::vector<std::string>& args, const std::string& outFile,
               const std::string& errFile) {
        _outFile = outFile;
        _errFile = errFile;
        std::vector<std::string> argStore{KELVANE_GAME_BINARY};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The caller's environment (sanitizer options pass through), without a window.
        std::vector<std::string> envStore{"SDL_VIDEODRIVER=dummy"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) envStore.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        _pid = pid;
        return true;
    }

    /// Sends SIGKILL and waits for the end; returns the wait status.
    int Kill() {
        if (_pid <= 0) return _status;
        ::kill(_pid, SIGKILL);
        return Reap(0);
    }

    /// Waits at most `limit` for the game to end by itself; when it is still running then,
    /// kills it and sets timedOut. Returns the wait status.
    int Wait(std::chrono::milliseconds limit, bool& timedOut) {
        timedOut = false;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (_pid > 0) {
            int status = 0;
            const pid_t r = ::waitpid(_pid, &status, WNOHANG);
            if (r == _pid) {
                _pid = -1;
                _status = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) {
                timedOut = true;
                return Kill();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return _status;
    }

    /// The complete lines written to standard output so far (a line cut short by a kill is
    /// left out).
    std::vector<std::string> OutputLines() const { return Lines(TempFolder::ReadFile(_outFile)); }
    /// Everything written to standard error so far.
    std::string ErrorText() const { return TempFolder::ReadFile(_errFile); }

    /// "exit code N", "signal N" for a wait status.
    static std::string Describe(int status) {
        if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }

private:
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t nl = text.find('\n'); nl != std::string::npos;
             start = nl + 1, nl = text.find('\n', start))
            if (nl > start) out.push_back(text.substr(start, nl - start));
        return out;
    }
    int Reap(int flags) {
        int status = 0;
        if (::waitpid(_pid, &status, flags) == _pid) {
            _pid = -1;
            _status = status;
        }
        return _status;
    }

    pid_t _pid = -1;
    int _status = -1;
    std::string _outFile, _errFile;
};

}  // namespace testing_support
