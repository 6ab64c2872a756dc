// Finds, checks and records the solutions of boards: when the finger goes down and up so
// that the ball reaches the basket. Boards are played headless through the real input
// path (game/autoplay/board_replay.h) with a fixed frame time, so every run repeats.
//
//   kelvane-board-solver BOARD...            search a solution for each board and write it
//                                            to content/solutions/ (kept when it still wins)
//   kelvane-board-solver --check all         replay every listed board's solution
//   kelvane-board-solver --record-path BOARD record the ball's path for the board's
//                                            tutorial lever, then solve the tutorial
//   kelvane-board-solver --picture OUT.png --at FRAME [--width PX] BOARD
//                                            draw the replay at a frame (540 px wide)
//
// BOARD is a template path ("templates/boards/main/seesaw") or "all" for every board the
// level manager's template lists. A board is played under the pool and level its list
// gives it (start boards at their index, main boards at the first main level, bonus boards
// at the level before the first bonus level); --pool and --level override that.
//
// A solution is accepted only when it wins in every variant the game can produce: the
// board created before or after a frame's physics steps, at each of the six phases of the
// 0.02 s physics step against the 1/60 s frame, started whole periods late (a board that
// waited under a menu), and, for boards with zones, at other level numbers.
//
// Options: --force (search even when the stored solution wins), --budget N (schedules to
// try, default 6000), --seed S, --trace (print the ball every 10 frames of the solution),
// --quiet, --try "DOWN,UP DOWN,UP" (play that schedule and print the ball; --warmup N and
// --before-steps pick the way it is played). The exit code is 0 when every board has a
// winning solution.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/content_path.h"
#include "engine/content/field_visitor.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/foundation/game_constants.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/collision_detector.h"
#include "game/gameplay/lever_controller.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/theme_controller.h"
#include "game/levels/zoner.h"

namespace {

using kelvane::BoardReplay;
using kelvane::BoardReplaySetup;
using kelvane::BoardSolution;
using Pool = kelvane::LevelManager::ELevelSelectionPool;
using Touches = std::vector<BoardSolution::Touch>;

// ---- options ------------------------------------------------------------------------

struct Options {
    std::vector<std::string> boards;
    bool check = false;
    bool force = false;
    bool recordPath = false;
    bool trace = false;
    bool quiet = false;
    int budget = 6000;
    unsigned seed = 1;
    std::optional<Pool> pool;
    std::optional<int> level;
    std::string picture;
    int pictureFrame = 0;
    int pictureWidth = 540;
    std::string tryTouches;
    int tryWarmup = 0;
    bool tryBefore = false;
};

// "40,43 120,160" as touches; empty when malformed.
Touches ParseTouches(const std::string& text) {
    Touches out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        int down = 0, up = 0, used = 0;
        if (std::sscanf(text.c_str() + i, "%d,%d%n", &down, &up, &used) != 2) return {};
        out.push_back({down, up});
        i += static_cast<std::size_t>(used);
    }
    return out;
}

bool ParsePool(const std::string& s, Pool& out) {
    if (s == "start")
        out = Pool::Start_ST;
    else if (s == "main")
        out = Pool::Main_ST;
    else if (s == "bonus")
        out = Pool::Bonus_ST;
    else
        return false;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--check")
            o.check = true;
        else if (a == "--force")
            o.force = true;
        else if (a == "--record-path")
            o.recordPath = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--budget" && next(v))
            o.budget = std::atoi(v.c_str());
        else if (a == "--seed" && next(v))
            o.seed = static_cast<unsigned>(std::atoi(v.c_str()));
        else if (a == "--level" && next(v)) {
            o.level = std::atoi(v.c_str());
            if (*o.level < 0) return false;
        } else if (a == "--at" && next(v))
            o.pictureFrame = std::atoi(v.c_str());
        else if (a == "--width" && next(v))
            o.pictureWidth = std::clamp(std::atoi(v.c_str()), 90, 2160);
        else if (a == "--picture" && next(o.picture))
            continue;
        else if (a == "--try" && next(o.tryTouches))
            continue;
        else if (a == "--warmup" && next(v))
            o.tryWarmup = std::atoi(v.c_str());
        else if (a == "--before-steps")
            o.tryBefore = true;
        else if (a == "--pool" && next(v)) {
            Pool p;
            if (!ParsePool(v, p)) return false;
            o.pool = p;
        } else if (!a.empty() && a[0] != '-')
            o.boards.push_back(a);
        else
            return false;
    }
    return !o.boards.empty() && o.budget > 0;
}

// " 40,43 120,300": touches as --try takes them.
std::string FormatTouches(const Touches& touches) {
    std::string out;
    for (const auto& t : touches) {
        out.push_back(' ');
        out.append(std::to_string(t.down)).push_back(',');
        out.append(std::to_string(t.up));
    }
    return out;
}

// ---- where a board is played --------------------------------------------------------

// The pool and level a board is played under, and the other levels it must also win at.
struct Placement {
    std::string board;
    Pool pool = Pool::Main_ST;
    int level = 0;
    std::vector<int> otherLevels;
};

// The level manager's template lists, as the game reads them.
struct Lists {
    std::vector<std::string> start, main, bonus;
};

Lists ReadLists() {
    Lists lists;
    const kelvane::LevelManager* manager = kelvane::LevelManager::GetComponentOnly();
    if (!manager) return lists;
    const auto all = manager->AllLevels();
    const std::size_t s = static_cast<std::size_t>(manager->StartLevelsCount());
    const std::size_t m = static_cast<std::size_t>(manager->MainLevelsCount());
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::vector<std::string>& to = i < s ? lists.start : i < s + m ? lists.main : lists.bonus;
        to.push_back(engine::ContentPath::TemplateKey(all[i].path));
    }
    return lists;
}

bool HasZones(const std::string& board) {
    const kelvane::Level* level = engine::TemplateRef<kelvane::Level>{board}.Get();
    return level && !level->Owner().GetComponentsInChildren<kelvane::Zoner>(true).empty();
}

Placement Place(const std::string& board, const Lists& lists, const Options& o) {
    Placement p;
    p.board = board;
    const std::string key = engine::ContentPath::TemplateKey(board);
    const int starts = static_cast<int>(lists.start.size());
    const int firstBonusLevel = kelvane::GameConstants::LevelsPerBonusLevel - 1;
    auto at = [&](const std::vector<std::string>& list) {
        return static_cast<int>(std::find(list.begin(), list.end(), key) - list.begin());
    };
    if (at(lists.start) < starts) {
        p.pool = Pool::Start_ST;
        p.level = at(lists.start);
    } else if (at(lists.bonus) < static_cast<int>(lists.bonus.size())) {
        // A bonus board is played under the number of the level before the bonus level.
        p.pool = Pool::Bonus_ST;
        p.level = firstBonusLevel;
        p.otherLevels = {firstBonusLevel + kelvane::GameConstants::LevelsPerBonusLevel};
    } else {
        p.pool = Pool::Main_ST;
        p.level = starts;
        p.otherLevels = {starts + 1, starts + 2, starts + 7, starts + 12};
    }
    if (o.pool) p.pool = *o.pool;
    if (o.level) p.level = *o.level;
    // Levels only matter through the zones' seeds.
    if (!HasZones(board)) p.otherLevels.clear();
    return p;
}

// ---- one run ------------------------------------------------------------------------

// A way the game may bring the board into play.
struct Variant {
    int level = 0;
    int warmup = 0;
    bool beforeSteps = false;
    int shift = 0;
};

struct Outcome {
    bool win = false;   // the board ended won (or, in a quick run, the ball got in)
    bool lost = false;  // the board ended lost
    int frames = 0;     // frames from creation to the end (or the stop)
    int coins = 0;
    float closest = 1e9f;  // closest approach of the ball to the basket's mouth (metres)
};

constexpr int kMaxFrames = 60 * 40;

// Plays the board once. A quick run stops as soon as the ball is in the basket or has
// plainly failed (fallen out, resting still long after the last touch).
Outcome Play(const Placement& p, const Variant& v, const Touches& touches, bool quick,
             const std::function<void(BoardReplay&)>& observe = {}) {
    BoardReplaySetup setup;
    setup.board = p.board;
    setup.pool = p.pool;
    setup.level = v.level;
    setup.warmupFrames = v.warmup;
    setup.createBeforeSteps = v.beforeSteps;
    setup.maxFrames = kMaxFrames;
    BoardReplay replay(setup);
    Outcome out;
    if (!replay.Loaded()) return out;
    replay.Schedule(touches, v.shift);
    const int lastUp = (touches.empty() ? 0 : touches.back().up) + v.shift;
    int still = 0;
    engine::Vector2 last{1e9f, 1e9f};
    replay.RunToEnd([&](BoardReplay& r) {
        if (observe) observe(r);
        kelvane::BallObject* ball = r.Ball();
        if (ball && ball->Owner().ActiveInHierarchy()) {
            const engine::Vector2 pos = ball->Pos();
            out.closest = std::min(out.closest, (pos - r.BasketMouth()).Magnitude());
            if (!quick) return true;
            if (pos.y < -8.0f) return false;
            still = (pos - last).Magnitude() < 0.002f ? still + 1 : 0;
            last = pos;
            if (r.Frame() > lastUp && still > 150) return false;
        }
        if (!quick) return true;
        if (r.Board() && r.Board()->GotIntoBasket()) {
            out.win = true;
            return false;
        }
        return r.Frame() < lastUp + 900;
    });
    out.win = out.win || replay.Won();
    out.lost = replay.Ended() && !replay.Won();
    out.frames = replay.Ended() ? replay.EndFrame() : replay.Frame();
    out.coins = replay.Coins();
    if (out.win) out.closest = 0.0f;
    return out;
}

// ---- the board's rhythm --------------------------------------------------------------

// Frames after which the unreleased board comes back to the same state: 1 when nothing
// moves, 0 when no period shows within the frames watched.
int FindPeriod(const Placement& p) {
    constexpr int kFrom = 60, kWindow = 60, kLongest = 1200;
    std::vector<std::vector<float>> poses;
    Play(p, Variant{p.level}, {}, false, [&](BoardReplay& r) {
        std::vector<float> sig;
        if (r.Board())
            for (auto* body : r.Board()->Owner().GetComponentsInChildren<engine::Rigidbody2D>()) {
                const engine::Vector2 pos = body->Position();
                const float a = body->Rotation() * 3.14159265f / 180.0f;
                sig.insert(sig.end(), {pos.x, pos.y, std::cos(a) * 0.5f, std::sin(a) * 0.5f});
            }
        if (static_cast<int>(poses.size()) < kFrom + kWindow + 2 * kLongest + 1)
            poses.push_back(sig);
    });
    auto same = [&](int a, int b) {
        if (poses[static_cast<std::size_t>(a)].size() != poses[static_cast<std::size_t>(b)].size())
            return false;
        for (std::size_t i = 0; i < poses[static_cast<std::size_t>(a)].size(); ++i)
            if (std::fabs(poses[static_cast<std::size_t>(a)][i] -
                          poses[static_cast<std::size_t>(b)][i]) > 0.01f)
                return false;
        return true;
    };
    for (int period = 1; period <= kLongest; ++period) {
        if (kFrom + kWindow + 2 * period >= static_cast<int>(poses.size())) break;
        bool ok = true;
        for (int f = kFrom; ok && f < kFrom + kWindow; ++f)
            ok = same(f, f + period) && same(f, f + 2 * period);
        if (ok) return period;
    }
    return 0;
}

// ---- validation ---------------------------------------------------------------------

std::vector<Variant> Variants(const Placement& p, int period) {
    std::vector<Variant> out;
    for (int warmup = 0; warmup < 6; ++warmup)
        for (bool before : {false, true}) out.push_back({p.level, warmup, before, 0});
    if (period > 1) {
        out.push_back({p.level, 0, false, period});
        out.push_back({p.level, 3, true, 2 * period});
    } else if (period == 1) {
        out.push_back({p.level, 0, false, 1});
        out.push_back({p.level, 1, true, 37});
        out.push_back({p.level, 4, false, 311});
    }
    for (int level : p.otherLevels) {
        out.push_back({level, 0, false, 0});
        out.push_back({level, 5, true, 0});
    }
    return out;
}

// Variants the schedule loses (all of them are tried: the count ranks near misses).
int Failures(const Placement& p, const std::vector<Variant>& variants, const Touches& touches,
             std::string* first = nullptr) {
    int failed = 0;
    for (const Variant& v : variants) {
        const Outcome o = Play(p, v, touches, false);
        if (o.win) continue;
        if (first && failed == 0) {
            *first = "level " + std::to_string(v.level) + ", warmup " + std::to_string(v.warmup) +
                     (v.beforeSteps ? ", made before the steps" : ", made between frames") +
                     ", shift " + std::to_string(v.shift) + (o.lost ? ": lost" : ": no end");
        }
        ++failed;
    }
    return failed;
}

// ---- search -------------------------------------------------------------------------

constexpr int kFirstDownMin = 30;  // half a second to look at the board first
constexpr int kFirstDownMax = 100;

bool Valid(const Touches& t) {
    if (t.empty() || t.front().down < kFirstDownMin) return false;
    int last = -1;
    for (const auto& x : t) {
        if (x.down <= last + 1 || x.up < x.down + 2) return false;
        last = x.up;
    }
    return t.back().up < kMaxFrames - 300;
}

class Search {
public:
    Search(unsigned seed, std::function<float(const Touches&)> score)
        : _rng(seed), _score(std::move(score)) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }

    Touches Random() {
        Touches t;
        const int d = Int(kFirstDownMin, kFirstDownMax);
        switch (Int(0, 5)) {
            case 0:
                t = {{d, d + 3}};
                break;
            case 1:
                t = {{d, d + Int(5, 240)}};
                break;
            case 2:
            case 3: {
                const int s = d + Int(8, 360);
                t = {{d, d + 3}, {s, s + Int(4, 240)}};
                break;
            }
            case 4: {
                const int s = d + Int(8, 240);
                const int e = s + Int(4, 160);
                const int s2 = e + Int(6, 200);
                t = {{d, d + 3}, {s, e}, {s2, s2 + Int(4, 200)}};
                break;
            }
            default: {
                const int e = d + Int(5, 160);
                const int s = e + Int(6, 240);
                t = {{d, e}, {s, s + Int(4, 200)}};
                break;
            }
        }
        return t;
    }

    Touches Mutate(Touches t) {
        const int kind = Int(0, 9);
        const std::size_t i = static_cast<std::size_t>(Int(0, static_cast<int>(t.size()) - 1));
        const int step = Chance(0.5) ? Int(1, 4) : Int(5, 40);
        const int sign = Chance(0.5) ? 1 : -1;
        if (kind <= 3) {
            t[i].down += sign * step;  // press earlier or later
        } else if (kind <= 6) {
            t[i].up += sign * step;  // hold shorter or longer
        } else if (kind == 7) {
            t[i].down += sign * step;  // the whole press moves
            t[i].up += sign * step;
        } else if (kind == 8 && t.size() < 4) {
            const int s = t.back().up + Int(6, 200);
            t.push_back({s, s + Int(4, 200)});
        } else if (t.size() > 1) {
            t.erase(t.begin() + static_cast<long>(std::max<std::size_t>(i, 1)));
        }
        return t;
    }

    // Returns the best schedules found within the budget, best first, stopping at the
    // first one that accept() takes.
    std::optional<Touches> Run(int budget, const std::function<bool(const Touches&)>& accept,
                               std::vector<Touches> seeds = {}) {
        std::vector<std::pair<float, Touches>> pool;
        std::set<std::vector<int>> tried;
        for (int n = 0; n < budget; ++n) {
            Touches t;
            if (!seeds.empty()) {
                t = seeds.back();
                seeds.pop_back();
            } else if (pool.empty() || Chance(0.3)) {
                t = Random();
            } else {
                // Mostly the best few, sometimes one further down.
                const int top =
                    std::min<int>(static_cast<int>(pool.size()) - 1, Chance(0.8) ? 3 : 11);
                t = Mutate(pool[static_cast<std::size_t>(Int(0, top))].second);
                if (Chance(0.4)) t = Mutate(t);
            }
            if (!Valid(t)) continue;
            std::vector<int> key;
            for (const auto& x : t) key.insert(key.end(), {x.down, x.up});
            if (!tried.insert(key).second) continue;
            const float s = _score(t);
            if (s <= 0.0f && accept(t)) return t;
            pool.emplace_back(s <= 0.0f ? -1.0f : s, t);
            if (s < _bestScore) {
                _bestScore = s;
                _best = t;
            }
            std::sort(pool.begin(), pool.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            if (pool.size() > 24) pool.resize(24);
            _evaluated = n + 1;
        }
        return std::nullopt;
    }

    int Evaluated() const { return _evaluated; }
    /// The best schedule that was not accepted, and its score; for reports.
    const Touches& Best() const { return _best; }
    float BestScore() const { return _bestScore; }

private:
    std::mt19937 _rng;
    std::function<float(const Touches&)> _score;
    int _evaluated = 0;
    Touches _best;
    float _bestScore = 1e9f;
};

// ---- solving a board ------------------------------------------------------------------

struct Solved {
    BoardSolution solution;
    bool ok = false;
    std::string why;
};

void Say(const Options& o, const std::string& line) {
    if (!o.quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

Solved Solve(const Placement& p, const Options& o, const std::vector<Touches>& seeds = {},
             const std::function<float(const Touches&)>& extraScore = {}) {
    Solved s;
    s.solution.board = p.board;
    const int period = FindPeriod(p);
    s.solution.period = period;
    if (period == 0) Say(o, p.board + ": the board shows no period; late starts are not checked");
    const std::vector<Variant> variants = Variants(p, period);
    const Variant primary{p.level};

    int rejected = 0;
    Search search(o.seed, [&](const Touches& t) {
        const Outcome out = Play(p, primary, t, true);
        float score = out.win ? 0.0f : out.closest + (out.lost ? 0.5f : 0.0f);
        if (extraScore) score += extraScore(t);
        return score;
    });
    auto accept = [&](const Touches& t) {
        std::string first;
        const int failed = Failures(p, variants, t, &first);
        if (failed == 0) return true;
        ++rejected;
        if (rejected <= 3 || rejected % 20 == 0) {
            std::string schedule;
            schedule = FormatTouches(t);
            Say(o, p.board + ": a schedule won once but lost " + std::to_string(failed) + " of " +
                       std::to_string(variants.size()) + " ways to play (" + first +
                       "):" + schedule);
        }
        return false;
    };
    std::optional<Touches> found = search.Run(o.budget, accept, seeds);
    if (!found) {
        s.why =
            "no schedule won in every way to play within " + std::to_string(o.budget) + " tries";
        std::string best;
        best = FormatTouches(search.Best());
        char closest[32];
        std::snprintf(closest, sizeof closest, "%.2f", search.BestScore());
        s.why += " (closest:" + best + ", score " + closest + ")";
        return s;
    }
    s.solution.touches = *found;
    const Outcome full = Play(p, primary, *found, false);
    s.solution.frames = full.frames;
    s.solution.coins = full.coins;
    s.ok = true;
    return s;
}

bool StillWins(const Placement& p, const BoardSolution& solution, std::string& why) {
    const int period = FindPeriod(p);
    if (period != solution.period) {
        why = "the board's period is now " + std::to_string(period) + " frames, not " +
              std::to_string(solution.period);
        return false;
    }
    const std::vector<Variant> variants = Variants(p, period);
    std::string first;
    const int failed = Failures(p, variants, solution.touches, &first);
    if (failed == 0) return true;
    why = "loses " + std::to_string(failed) + " of " + std::to_string(variants.size()) +
          " ways to play (" + first + ")";
    return false;
}

void Trace(const Placement& p, const Touches& touches, const Variant& v) {
    Play(p, v, touches, false, [](BoardReplay& r) {
        if (r.Frame() % 10 != 0) return;
        kelvane::BallObject* ball = r.Ball();
        if (!ball) return;
        const engine::Vector2 pos = ball->Pos(), vel = ball->Velocity();
        std::string levers;
        if (r.Board())
            for (auto* lever :
                 r.Board()->Owner().GetComponentsInChildren<kelvane::LeverController>())
                levers.append(" ").append(
                    std::to_string(std::lround(lever->GetTransform().Rotation())));
        std::fprintf(stderr,
                     "  frame %4d  ball (%6.3f, %6.3f)  speed %5.2f  coins %d  levers%s%s\n",
                     r.Frame(), pos.x, pos.y, vel.Magnitude(), r.Coins(), levers.c_str(),
                     ball->Owner().ActiveInHierarchy() ? "" : "  (in the basket)");
    });
}

// ---- the tutorial path ------------------------------------------------------------------

// The tutorial lever's file of a board: templates/boards/tutorial/<board's name>_lever,
// with its hint beside it.
std::string Stem(const std::string& board) {
    const std::string key = engine::ContentPath::TemplateKey(board);
    return key.substr(key.find_last_of('/') + 1);
}
std::string LeverTemplate(const std::string& board) {
    return "templates/boards/tutorial/" + Stem(board) + "_lever";
}
std::string HintTemplate(const std::string& board) {
    return "templates/boards/tutorial/" + Stem(board) + "_hint";
}

// Reads one bool field of a component through its field declarations.
class BoolFieldReader : public engine::FieldVisitor {
public:
    explicit BoolFieldReader(const char* name) : _name(name) {}
    Mode GetMode() const override { return Mode::List; }
    void Primitive(const char* name, engine::PrimitivePtr p) override {
        if (std::string(name) == _name)
            if (bool* const* b = std::get_if<bool*>(&p)) value = **b;
    }
    void List(const char*, engine::ListAccess&) override {}
    void Record(const char*, engine::RecordAccess&) override {}
    void Reference(const char*, engine::ReferenceAccess&) override {}
    void Path(const char*, engine::PathAccess&) override {}
    void Poly(const char*, engine::PolyAccess&) override {}
    bool value = false;

private:
    std::string _name;
};

// The lever whose path is recorded: the one marked with _recordingMode.
kelvane::LeverController* RecordingLever(BoardReplay& r) {
    if (!r.Board()) return nullptr;
    for (auto* lever : r.Board()->Owner().GetComponentsInChildren<kelvane::LeverController>(true)) {
        BoolFieldReader reader("_recordingMode");
        lever->Visit(reader);
        if (reader.value) return lever;
    }
    return nullptr;
}

struct PathFrame {
    engine::Vector2 pos;
    engine::Vector2 vel;
    float leverDistance = 0;
};

// The ball's distance from the lever's bar (metres).
float DistanceToLever(const kelvane::LeverController& lever, engine::Vector2 p) {
    const engine::Transform& t = lever.GetTransform();
    float half = 1.0f;
    if (auto* box = lever.GetComponent<engine::BoxCollider2D>()) half = box->Size().x * 0.5f;
    const engine::Vector2 local = (p - t.Position()).Rotated(-t.Rotation());
    const float along = std::clamp(local.x, -half, half);
    return (local - engine::Vector2{along, 0.0f}).Magnitude();
}

// Indented JSON whose small arrays and objects (a pose key, a position) stay on one line,
// so a recorded path reads as one key per line.
void Pretty(const nlohmann::ordered_json& j, int indent, std::string& out) {
    constexpr std::size_t kLine = 96;
    const std::string compact = j.dump();
    if (!j.is_structured() || j.empty() ||
        compact.size() + static_cast<std::size_t>(indent) <= kLine) {
        out += compact;
        return;
    }
    const bool object = j.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out += first ? "\n" : ",\n";
        first = false;
        out.append(static_cast<std::size_t>(indent + 2), ' ');
        if (object) out += nlohmann::ordered_json(it.key()).dump() + ": ";
        Pretty(*it, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += object ? '}' : ']';
}

bool WriteJson(const std::string& key, const nlohmann::ordered_json& j, std::string& why) {
    const std::string file = engine::ContentPath::FileOf(key);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::string text;
    Pretty(j, 0, text);
    return engine::AtomicFile::Write(file, text + "\n", &why);
}

// Four decimals, as a double, so the file shows the short number.
double Round(float v) {
    return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}

// Writes the lever's tutorial entries (one per tutorial level, all the same path) and the
// hint drawn along the part of the path the touch plays.
bool WriteTutorial(const std::string& board, const std::vector<PathFrame>& path, int first,
                   int second, std::string& why) {
    const std::string leverKey = engine::ContentPath::TemplateKey(LeverTemplate(board));
    std::string text;
    if (!engine::ContentPath::ReadFile(engine::ContentPath::FileOf(leverKey), text, why))
        return false;
    nlohmann::ordered_json lever = nlohmann::ordered_json::parse(text, nullptr, false);
    if (lever.is_discarded() || !lever.is_object()) {
        why = leverKey + ": expected a JSON object";
        return false;
    }
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    // A few frames past the second marker: the clip's last pose may land there.
    const int end = std::min<int>(second + 6, static_cast<int>(path.size()) - 1);
    for (int f = 0; f <= end; ++f)
        keys.push_back({{"time", Round(static_cast<float>(f) / 60.0f)},
                        {"position",
                         {Round(path[static_cast<std::size_t>(f)].pos.x),
                          Round(path[static_cast<std::size_t>(f)].pos.y)}}});
    nlohmann::ordered_json clip = {
        {"name", Stem(board)},
        {"frameRate", 60},
        {"poses",
         {{{"path", ""}, {"writeRotation", false}, {"writeScale", false}, {"keys", keys}}}}};
    nlohmann::ordered_json item = {
        {"Clip", clip}, {"FirstMarker", first}, {"SecondMarker", second}};
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int level = kelvane::GameConstants::TutorialPart1LevelFrom;
         level <= kelvane::GameConstants::TutorialPart1LevelTo; ++level)
        items.push_back(item);

    nlohmann::ordered_json& overrides = lever["overrides"];
    if (!overrides.is_array()) overrides = nlohmann::ordered_json::array();
    nlohmann::ordered_json* target = nullptr;
    for (auto& ov : overrides)
        if (ov.value("ref", "") == "" && ov.value("component", "") == "LeverController")
            target = &ov;
    if (!target) {
        overrides.push_back({{"ref", ""},
                             {"component", "LeverController"},
                             {"fields", nlohmann::ordered_json::object()}});
        target = &overrides.back();
    }
    (*target)["fields"]["_recordingMode"] = true;
    (*target)["fields"]["_trajectoryTemplate"] = HintTemplate(board);
    (*target)["fields"]["_tutorialAnims"] = items;

    // The hint: dots evenly spaced along the path from the stop to the hand-over, fading.
    std::vector<float> along{0.0f};
    for (int f = first + 1; f <= second; ++f)
        along.push_back(along.back() + (path[static_cast<std::size_t>(f)].pos -
                                        path[static_cast<std::size_t>(f - 1)].pos)
                                           .Magnitude());
    nlohmann::ordered_json dots = nlohmann::ordered_json::array();
    const int count = 9;
    std::size_t at = 0;
    for (int i = 1; i <= count; ++i) {
        const float want = along.back() * static_cast<float>(i) / static_cast<float>(count);
        while (at + 1 < along.size() && along[at] < want) ++at;
        const engine::Vector2 dot = path[static_cast<std::size_t>(first) + at].pos;
        const int alpha = 230 - 16 * i;
        char color[16];
        std::snprintf(color, sizeof color, "#ffffff%02x", alpha);
        dots.push_back({{"name", "Dot"},
                        {"transform", {{"position", {Round(dot.x), Round(dot.y)}}}},
                        {"components",
                         {{{"type", "ShapeRenderer"},
                           {"fields",
                            {{"_shape", 0},
                             {"_radius", Round(0.075f - 0.004f * static_cast<float>(i))},
                             {"_color", color},
                             {"_sortingOrder", 30}}}}}}});
    }
    nlohmann::ordered_json hint = {{"name", "TrajectoryHint"}, {"children", dots}};
    return WriteJson(leverKey, lever, why) &&
           WriteJson(engine::ContentPath::TemplateKey(HintTemplate(board)), hint, why);
}

// Records the ball's path on the board played as an ordinary level (no tutorial), from
// its first touch of the recording lever, with a schedule of a release tap and one hold
// that starts once the ball rests on the lever; then picks the hand-over frame at which a
// tutorial run, which hands the ball to physics without speed, still wins.
Solved RecordPath(const Placement& tutorial, const Options& o) {
    Solved result;
    if (tutorial.level < kelvane::GameConstants::TutorialPart1LevelFrom ||
        tutorial.level > kelvane::GameConstants::TutorialPart1LevelTo) {
        result.why = "the board is played at level " + std::to_string(tutorial.level) +
                     ", not on a tutorial level";
        return result;
    }
    Placement plain = tutorial;
    plain.level = kelvane::GameConstants::TutorialPart1LevelTo + 1;

    // The frame the ball first touched the lever, and the first frame after it at which
    // the ball rested for a few frames; -1 when not seen.
    struct Landing {
        int contact = -1;
        int rest = -1;
    };
    auto landing = [&](const Touches& release) {
        Landing l;
        int slow = 0;
        engine::EventToken token = 0;
        engine::Ref<kelvane::CollisionDetector> detector;
        Play(plain, Variant{plain.level}, release, false, [&](BoardReplay& r) {
            if (!detector) {
                if (kelvane::LeverController* lever = RecordingLever(r))
                    if (auto* d = lever->GetComponent<kelvane::CollisionDetector>()) {
                        detector.Reset(d);
                        token = d->CollisionEnterEvent.Subscribe([&](const engine::Collision2D&) {
                            if (l.contact < 0) l.contact = r.Frame();
                        });
                    }
            }
            kelvane::BallObject* ball = r.Ball();
            if (l.contact >= 0 && l.rest < 0 && ball) {
                slow = ball->Velocity().Magnitude() < 0.06f ? slow + 1 : 0;
                if (slow >= 6) l.rest = r.Frame();
            }
        });
        (void)token;
        return l;
    };

    const Touches tap = {{40, 43}};
    const Landing land = landing(tap);
    if (land.contact < 0 || land.rest < 0) {
        result.why = land.contact < 0 ? "the ball never touches the recording lever"
                                      : "the ball never comes to rest on the recording lever";
        return result;
    }
    Say(o, plain.board + ": the ball lands on the lever at frame " + std::to_string(land.contact) +
               " and rests from frame " + std::to_string(land.rest));

    // The physical run: the same release, a hold that starts at rest.
    Options physical = o;
    Placement still = plain;
    still.otherLevels.clear();
    auto shape = [&](const Touches& t) {
        if (t.size() != 2 || t[0] != tap[0] || t[1].down < land.rest) return 5.0f;
        return 0.0f;
    };
    std::vector<Touches> seeds;
    for (int len : {20, 40, 80, 160})
        seeds.push_back({tap[0], {land.rest + 4, land.rest + 4 + len}});
    Search search(o.seed, [&](const Touches& t) {
        const float penalty = shape(t);
        if (penalty > 0) return penalty + 10.0f;
        const Outcome out = Play(still, Variant{still.level}, t, true);
        return out.win ? 0.0f : out.closest + (out.lost ? 0.5f : 0.0f);
    });
    std::optional<Touches> run = search.Run(
        o.budget, [&](const Touches& t) { return shape(t) == 0.0f; }, seeds);
    if (!run) {
        result.why = "no release-and-hold schedule wins the board as an ordinary level";
        return result;
    }
    const int holdFrame = (*run)[1].down;

    // The path: every frame from the lever's first touch to the basket.
    std::vector<PathFrame> path;
    Play(still, Variant{still.level}, *run, true, [&](BoardReplay& r) {
        kelvane::BallObject* ball = r.Ball();
        kelvane::LeverController* lever = RecordingLever(r);
        if (r.Frame() < land.contact || !ball || !lever || !ball->Owner().ActiveInHierarchy())
            return;
        path.push_back({ball->GetTransform().LocalPosition(), ball->Velocity(),
                        DistanceToLever(*lever, ball->Pos())});
    });
    const int first = holdFrame - land.contact;
    if (first <= 0 || first + 12 >= static_cast<int>(path.size())) {
        result.why = "the recorded path is too short";
        return result;
    }

    // Hand-over candidates: from the first frame the ball is clear of the lever, every few
    // frames for up to four seconds; the earliest that wins hands the ball back soonest.
    std::vector<int> candidates;
    const int lastCandidate = std::min<int>(first + 240, static_cast<int>(path.size()) - 8);
    for (int f = first + 10; f < lastCandidate && candidates.size() < 12; ++f) {
        if (path[static_cast<std::size_t>(f)].leverDistance <= 0.4f) continue;
        candidates.push_back(f);
        f += 4;
    }
    for (int second : candidates) {
        std::string why;
        if (!WriteTutorial(tutorial.board, path, first, second, why)) {
            result.why = why;
            return result;
        }
        engine::ResourceStore::Clear();
        Say(o, tutorial.board + ": path of " + std::to_string(path.size()) + " frames, stop at " +
                   std::to_string(first) + ", hand-over at " + std::to_string(second) + " (speed " +
                   std::to_string(path[static_cast<std::size_t>(second)].vel.Magnitude()) + ")");
        Options quick = o;
        quick.budget = std::max(200, o.budget / 8);
        // Release, then hold once the ball has stopped and keep holding.
        const int stop = land.contact + first;
        std::vector<Touches> tutorialSeeds;
        for (int len : {400, 200, 100, 60})
            tutorialSeeds.push_back({tap[0], {stop + 6, stop + 6 + len}});
        Solved solved = Solve(tutorial, quick, tutorialSeeds);
        if (solved.ok) return solved;
        Say(o, tutorial.board + ": the tutorial does not win with that hand-over: " + solved.why);
    }
    result.why = "no hand-over frame of the path wins the tutorial";
    return result;
}

// ---- pictures ---------------------------------------------------------------------------

bool Picture(const Placement& p, const Options& o, const Touches& touches) {
    BoardReplaySetup setup;
    setup.board = p.board;
    setup.pool = p.pool;
    setup.level = p.level;
    BoardReplay replay(setup);
    if (!replay.Loaded()) return false;
    if (!engine::RenderSystem::InitOffscreen(o.pictureWidth, o.pictureWidth * 16 / 9)) return false;
    // The board over a backdrop of the game's themes, as a player sees it.
    if (auto* proto = engine::ResourceStore::Load("templates/themes/theme_controller"))
        if (auto* copy = engine::Instantiate(proto, nullptr, true))
            if (auto* themes = copy->GetComponent<kelvane::ThemeController>())
                themes->CreateRandomTheme(p.pool == Pool::Bonus_ST);
    replay.Schedule(touches);
    while (replay.Frame() < o.pictureFrame && !replay.Ended()) replay.Step();
    replay.Step();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(o.picture).parent_path(), ec);
    const bool saved = engine::RenderSystem::SaveScreenshot(o.picture);
    engine::RenderSystem::Shutdown();
    return saved;
}

// ---- main -------------------------------------------------------------------------------

std::vector<std::string> ExpandBoards(const Options& o, const Lists& lists) {
    std::vector<std::string> out;
    for (const std::string& b : o.boards) {
        if (b != "all") {
            out.push_back(engine::ContentPath::TemplateKey(b));
            continue;
        }
        for (const auto* list : {&lists.start, &lists.main, &lists.bonus})
            out.insert(out.end(), list->begin(), list->end());
    }
    return out;
}

int RunBoard(const std::string& board, const Lists& lists, const Options& o) {
    const Placement p = Place(board, lists, o);
    std::string why;
    std::optional<BoardSolution> stored = BoardSolution::Load(board, why);

    if (!o.picture.empty()) {
        const Touches t = o.tryTouches.empty() ? (stored ? stored->touches : Touches{})
                                               : ParseTouches(o.tryTouches);
        const bool ok = Picture(p, o, t);
        if (ok) std::printf("%s\n", o.picture.c_str());
        return ok ? 0 : 1;
    }
    if (!o.tryTouches.empty()) {
        const Touches t = ParseTouches(o.tryTouches);
        if (t.empty()) {
            std::printf("FAIL %s: --try wants touches as \"DOWN,UP DOWN,UP\"\n", board.c_str());
            return 1;
        }
        const Variant v{p.level, o.tryWarmup, o.tryBefore, 0};
        const Outcome out = Play(p, v, t, false);
        std::printf("%s %s: %s in %d frames, %d coins, closest %.3f m\n", out.win ? "won " : "FAIL",
                    board.c_str(),
                    out.win    ? "won"
                    : out.lost ? "lost"
                               : "no end",
                    out.frames, out.coins, out.closest);
        Trace(p, t, v);
        return out.win ? 0 : 1;
    }
    if (o.check) {
        if (!stored) {
            std::printf("FAIL %s: %s\n", board.c_str(), why.c_str());
            return 1;
        }
        if (!StillWins(p, *stored, why)) {
            std::printf("FAIL %s: %s\n", board.c_str(), why.c_str());
            return 1;
        }
        const Outcome out = Play(p, Variant{p.level}, stored->touches, false);
        std::printf("ok   %s: won in %d frames, %d coins\n", board.c_str(), out.frames, out.coins);
        if (o.trace) Trace(p, stored->touches, Variant{p.level});
        return 0;
    }
    if (stored && !o.force && !o.recordPath && StillWins(p, *stored, why)) {
        std::printf("kept %s: the stored solution still wins\n", board.c_str());
        return 0;
    }
    if (stored && !o.force && !o.recordPath) Say(o, board + ": the stored solution " + why);

    Solved solved = o.recordPath ? RecordPath(p, o) : Solve(p, o);
    if (!solved.ok) {
        std::printf("FAIL %s: %s\n", board.c_str(), solved.why.c_str());
        return 1;
    }
    if (!solved.solution.Save(why)) {
        std::printf("FAIL %s: %s\n", board.c_str(), why.c_str());
        return 1;
    }
    std::printf("solved %s: %s (won in %d frames, %d coins, period %d)\n", board.c_str(),
                BoardSolution::KeyFor(board).c_str(), solved.solution.frames, solved.solution.coins,
                solved.solution.period);
    if (o.trace) Trace(p, solved.solution.touches, Variant{p.level});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--check] [--force] [--record-path] [--budget N] [--seed S]\n"
                     "          [--pool start|main|bonus] [--level N] [--trace] [--quiet]\n"
                     "          [--picture OUT.png --at FRAME] BOARD... | all\n",
                     argv[0]);
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // A scratch preferences store, so the player's own is never touched; in memory when
    // the system has a memory folder, since every replay writes it anew.
    std::error_code shm;
    std::string scratchDir = std::filesystem::is_directory("/dev/shm", shm) ? "/dev/shm" : "/tmp";
    std::string pattern = scratchDir + "/kelvane-solver-XXXXXX";
    std::vector<char> scratch(pattern.begin(), pattern.end());
    scratch.push_back('\0');
    if (!::mkdtemp(scratch.data())) return 1;
    engine::DataFolder::SetOverride(scratch.data());
    engine::PrefsStore::Open(scratch.data());

    const Lists lists = ReadLists();
    int failed = 0;
    for (const std::string& board : ExpandBoards(options, lists))
        failed += RunBoard(board, lists, options);

    engine::World::Reset();
    engine::PrefsStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(scratch.data(), ec);
    return failed == 0 ? 0 : 1;
}
