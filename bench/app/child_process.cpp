/*
 * Spawns a program with its standard output on a pipe, reads that pipe to its end while looking
 * for the marker line, then reaps the child and fills in a ChildRun. Times count from just before
 * the spawn on a steady clock. The other helpers pick the video driver setting for children, make
 * scratch folders and take medians.
 */
#include "bench/app/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace kelvane_bench {

namespace {
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}
}  // namespace

ChildRun RunChild(const std::vector<std::string>& program, const std::vector<std::string>& extraEnv,
                  const std::string& marker, bool peakMemory) {
    ChildRun run;
    if (program.empty()) return run;
    std::vector<std::string> argv = program;
    if (peakMemory) argv.insert(argv.begin(), KELVANE_PEAK_MEMORY_BINARY);
    int out[2];
    // Close-on-exec keeps both raw pipe ends out of the child; the copy that dup2 puts on its
    // standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            // The "=" is part of the comparison, so an extra "AB=1" replaces an inherited "AB=0"
            // but leaves "ABC=0" alone.
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) envText.push_back(entry);
    }
    envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, env;
    // These pointers borrow from argv and envText, which must stay unchanged until the spawn.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return run;
    }

    // Lines are read as they come, so the marker is timed when it is written.
    std::size_t scanned = 0;  // output before this holds no marker line
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file, which can come only because the parent has closed its own write
        // end.
        if (n <= 0) break;
        run.output.append(buf, static_cast<std::size_t>(n));
        if (run.markerSeconds >= 0 || marker.empty()) continue;
        std::size_t end;
        // An unfinished line waits for its newline: after "first-fr", scanned stays put, and a
        // following "ame\n" completes the match.
        while ((end = run.output.find('\n', scanned)) != std::string::npos) {
            if (run.output.compare(scanned, end - scanned, marker) == 0) {
                run.markerSeconds = Since(t0);
                break;
            }
            scanned = end + 1;
        }
    }
    ::close(out[0]);
    int status = 0;
    // Waiting comes after draining the pipe, since a child blocked on a full pipe would never
    // exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitSeconds = Since(t0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (peakMemory) {
        // The launcher's last line: "peak-rss-kib=N".
        const std::size_t at = run.output.rfind("peak-rss-kib=");
        // 13 is the length of "peak-rss-kib=", so "peak-rss-kib=2048" gives 2048.
        run.maxRssKib = at == std::string::npos ? 0 : std::atol(run.output.c_str() + at + 13);
        run.ok = run.ok && run.maxRssKib > 0;
    }
    return run;
}

std::string VideoDriver() {
    if (const char* set = std::getenv("SDL_VIDEODRIVER"); set && *set) return set;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return {};
    return "dummy";
}

std::vector<std::string> VideoDriverEnv() {
    const std::string driver = VideoDriver();
    if (driver.empty()) return {};
    return {"SDL_VIDEODRIVER=" + driver};
}

std::string MakeTempFolder(const char* prefix) {
    std::string templ =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    return ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 1, 2, 3, 4 the index is 2, giving 3.
    return values[values.size() / 2];
}

}  // namespace kelvane_bench
