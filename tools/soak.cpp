// Plays a long soak session of the game on one data folder, launch after launch, and checks
// every launch (game/autoplay/soak_runner.h): no crash, no sanitizer report, memory flat,
// the level flow and the saved preferences carried across relaunches. Prints a line per
// launch and the figures at the end; exits with 0 when no fault was found, 1 otherwise.
//
//   kelvane-soak [--game PATH] [--data-dir DIR] [--log-dir DIR] [--attempts N]
//                [--launch-length N] [--seed N] [--memory-from N] [--memory-bound-kib N]
//                [--launch-timeout S]
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/autoplay/soak_runner.h"

namespace {

// The numeric defaults quoted here are plain text. main sets none of them itself and leaves them
// to SoakOptions, so a change there has to be repeated here.
const char* kUsage =
    "usage: kelvane-soak [options]\n"
    "  --game PATH           the game binary (default: kelvane next to this tool)\n"
    "  --data-dir DIR        the data folder all launches share (default: a new one)\n"
    "  --log-dir DIR         each launch's output (default: DIR-logs next to the data)\n"
    "  --attempts N          level attempts in all (default 2000)\n"
    "  --launch-length N     attempts per launch, varied by a quarter (default 300)\n"
    "  --seed N              the seed of every choice (default 1)\n"
    "  --memory-from N       memory is checked from this board unload of a launch (100)\n"
    "  --memory-bound-kib N  heap growth allowed over that unload's value (2048)\n"
    "  --launch-timeout S    seconds before a launch counts as hung (3600)\n";

// Succeeds only when the whole text is a number from min to 2,000,000,000. That ceiling fits a
// 32-bit int, so the casts in main lose nothing. out may be written even on failure, for example
// by a value below min.
bool Number(const std::string& text, long long min, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and only the
    // end check turns it down.
    return ec == std::errc() && p == text.data() + text.size() && out >= min &&
           out <= 2'000'000'000LL;
}

// Looks in the running executable's own folder, so the working directory does not matter. If the
// link cannot be read, the bare name is returned.
std::string Beside(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : (self.parent_path() / name).string();
}

}  // namespace

// Returns 2 for bad arguments or a data folder that cannot be made, which keeps those apart from
// the 1 of a failed soak.
int main(int argc, char** argv) {
    kelvane::SoakOptions o;
    o.game = Beside("kelvane");
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Help is handled above because it alone takes no value. An unknown option in last place
        // is therefore reported as lacking a value.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "kelvane-soak: %s needs a value\n%s", a.c_str(), kUsage);
            return 2;
        }
        // Steps onto the value, so the loop's own increment lands on the next option.
        const std::string& v = args[++i];
        long long n = 0;
        // Leaves the result in n and prints the complaint itself, so each branch below only has to
        // return.
        auto number = [&](long long min) {
            if (Number(v, min, n)) return true;
            std::fprintf(stderr, "kelvane-soak: %s needs a whole number of at least %lld\n",
                         a.c_str(), min);
            return false;
        };
        if (a == "--game") {
            o.game = v;
        } else if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--log-dir") {
            o.logDir = v;
        } else if (a == "--attempts") {
            if (!number(1)) return 2;
            o.attempts = static_cast<int>(n);
        } else if (a == "--launch-length") {
            if (!number(1)) return 2;
            o.launchLength = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(0)) return 2;
            o.seed = static_cast<int>(n);
        } else if (a == "--memory-from") {
            if (!number(1)) return 2;
            o.memoryFromBoard = static_cast<int>(n);
        } else if (a == "--memory-bound-kib") {
            if (!number(0)) return 2;
            // KiB to bytes: 2048 becomes 2,097,152. The product is formed as size_t because it can
            // exceed an int.
            o.memoryBoundBytes = static_cast<std::size_t>(n) * 1024u;
        } else if (a == "--launch-timeout") {
            if (!number(1)) return 2;
            o.launchTimeoutSeconds = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "kelvane-soak: unknown option \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (o.dataDir.empty()) {
        std::string dir = (std::filesystem::temp_directory_path() / "kelvane-soak-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so dir holds the real folder name
        // afterwards.
        if (!::mkdtemp(dir.data())) {
            std::perror("kelvane-soak: cannot make a data folder");
            return 2;
        }
        o.dataDir = dir;
    }
    // Has to follow the choice of data folder, whose name it extends.
    if (o.logDir.empty()) o.logDir = o.dataDir + "-logs";

    std::printf(
        "soak: %d attempts, launches of about %d, seed %d\n  game %s\n  data %s\n  logs %s\n",
        o.attempts, o.launchLength, o.seed, o.game.c_str(), o.dataDir.c_str(), o.logDir.c_str());
    // Output to a pipe or file is buffered, so this makes the settings visible before the long run
    // starts.
    std::fflush(stdout);
    kelvane::SoakRunner runner(o);
    const bool clean = runner.Run(stdout);
    std::fputs(runner.Summary().c_str(), stdout);
    return clean ? 0 : 1;
}
