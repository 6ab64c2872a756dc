/*
 * Turns the command-line arguments into a GameOptions, or into a one-line error when one of them
 * is unusable. ParseGameOptions walks the list once from left to right; its two small helpers
 * fetch the value that follows an option and, where a number is expected, check it through
 * ParseNumber. Options that depend on one another are checked after the walk, so their order does
 * not matter, and a repeated option keeps its last value.
 */
#include "game/game_options.h"

#include <charconv>

namespace kelvane {

namespace {
// The whole string must be one decimal number: "12x" stops at the x and fails, as do an empty
// string, a leading space or plus sign, and a value too large for long long. A minus sign is
// accepted, so callers check the range.
bool ParseNumber(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* GameUsage() {
    return "usage: kelvane [options]\n"
           "  --headless            no window; fixed 1/60 s frames and a virtual clock\n"
           "  --frames N            run N frames, then quit (the profile is saved)\n"
           "  --data-dir DIR        keep preferences and the profile in DIR\n"
           "  --content-dir DIR     read the game's content from DIR\n"
           "  --sandbox             open the physics sandbox scene\n"
           "  --screenshot DIR      save PNG screenshots into DIR\n"
           "  --autoplay N          a bot plays N levels from the saved profile\n"
           "  --soak SEED           with --autoplay: a varied session (misses, skips, menus,\n"
           "                        the store, focus changes), its choices drawn from SEED\n"
           "  --api-level N         the device system version the game sees (default 33)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --mark-first-frame    print \"first-frame\" once the first frame is shown\n"
           "  --draw-frames         with --headless: draw every frame offscreen, as a window would\n"
           "  --help                this text\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args,
                                            std::string& error) {
    GameOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A following word that starts with two dashes counts as the next option, so
            // "--data-dir --headless" is an error. "-5" passes here, and for numeric options the
            // minimum in number refuses it.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Moves i past the value so that the loop does not read it as an option; a still
            // refers to the option's name.
            out = args[++i];
            return true;
        };
        auto number = [&](long long& out, long long min) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseNumber(v, out) || out < min) {
                error = a + " needs a whole number of at least " + std::to_string(min) + ", got \"" + v + "\"";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!number(n, 0)) return std::nullopt;
            o.frames = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--sandbox") {
            o.sandbox = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotDir)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!number(n, 0)) return std::nullopt;
            if (n > 1'000'000) {
                error = "--autoplay takes at most 1000000 levels";
                return std::nullopt;
            }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--soak") {
            if (!number(n, 0)) return std::nullopt;
            if (n > 2'147'483'647LL) {
                error = "--soak takes a seed of at most 2147483647";
                return std::nullopt;
            }
            o.soakSeed = static_cast<int>(n);
        } else if (a == "--api-level") {
            if (!number(n, 1)) return std::nullopt;
            // Larger levels are lowered rather than refused: 5000 becomes 1000.
            o.apiLevel = static_cast<int>(std::min<long long>(n, 1000));
        } else if (a == "--window") {
            std::string v;
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // The split is at the first x: "540x960" gives "540" and "960", while "540x960x2"
            // leaves "960x2", which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 100 || h < 100 || w > 8192 || h > 8192) {
                error = "--window needs WIDTHxHEIGHT between 100 and 8192, got \"" + v + "\"";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--mark-first-frame") {
            o.markFirstFrame = true;
        } else if (a == "--draw-frames") {
            o.drawFrames = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after it, so a later bad argument still makes the whole call fail.
            o.help = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.drawFrames && !o.headless) {
        error = "--draw-frames needs --headless";
        return std::nullopt;
    }
    // Tests whether a seed was given, not its value, so seed 0 counts. "--autoplay 0" satisfies
    // the check, since only -1 means no bot.
    if (o.soakSeed && o.autoplay < 0) {
        error = "--soak needs --autoplay N";
        return std::nullopt;
    }
    return o;
}

}  // namespace kelvane
