// Runs a program and prints its peak resident memory: "peak-rss-kib=N" on standard output
// once it has ended, then exits with the program's status.
//
// A process started by exec keeps the peak of the process it replaced, so a program spawned
// straight from a big benchmark process would report the benchmark's size. This launcher is
// tiny: the program it forks and execs starts from next to nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvane-peak-memory PROGRAM [ARGS...]\n");
        return 2;
    }
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    std::printf("peak-rss-kib=%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
