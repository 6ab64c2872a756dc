#pragma once
// Runs a program as a child process and measures it from the outside: when a marker line
// came out on its standard output, when it exited, and its peak resident memory.
#include <string>
#include <vector>

namespace kelvane_bench {

struct ChildRun {
    /// Seconds from the spawn to the marker line; negative when it never came.
    double markerSeconds = -1;
    /// Seconds from the spawn to the exit.
    double exitSeconds = 0;
    /// Peak resident memory of the program in KiB (see RunChild's peakMemory); 0 when
    /// not measured.
    long maxRssKib = 0;
    /// True when the child ran and exited with status 0.
    bool ok = false;
    /// Everything it wrote to standard output.
    std::string output;
};

/// Spawns argv (argv[0] a path) with the current environment plus the NAME=VALUE entries
/// of extraEnv, its standard error discarded, and waits for it to end. The marker, when
/// not empty, is a whole line of its standard output whose arrival is timed; the output is
/// kept whole. With peakMemory the program runs under kelvane-peak-memory, which reports
/// its peak resident size (a process spawned from this one would count this one's).
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                  const std::string& marker, bool peakMemory = false);

/// The video driver both sides of a window comparison use: SDL_VIDEODRIVER when set, else
/// the real display when there is one, else "dummy". Empty means SDL's own choice.
std::string VideoDriver();

/// The NAME=VALUE entries that select VideoDriver() for a child.
std::vector<std::string> VideoDriverEnv();

/// A new empty folder under the system's temporary folder; empty on failure.
std::string MakeTempFolder(const char* prefix);

/// The median of the values (the upper one of an even count); 0 when there are none.
double Median(std::vector<double> values);

}  // namespace kelvane_bench
