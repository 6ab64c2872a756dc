// Loading a board: the content layer's cost next to the bare work it cannot avoid
// (parsing the JSON text and creating the Box2D bodies).
//
//   BareParseAndBodies     nlohmann parse + one body and fixture per piece
//   TemplateBuildAndCopy   the same text through the template loader (prototype) and a copy
//                          into play whose components create the same bodies when they wake
//   CopyFromPrototype      a copy of the cached prototype into play, bodies included
// The ratio lines compare medians of interleaved runs: board-load-vs-bare-N should stay at
// or below 1.3.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/content/field_visitor.h"
#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

// One Box2D world for every load, as the game keeps one world from board to board.
b2World& PhysicsWorld() {
    static b2World world(b2Vec2(0, -9.8f));
    return world;
}

// After each load's bodies are gone: a frame for unstarted components, and a step of the
// empty world, which empties its list of moved proxies (a world never stepped keeps
// every proxy it ever made there).
void Settle() {
    World::Frame(0.0f);
    PhysicsWorld().Step(1.0f / 60.0f, 8, 3);
}

b2Body* MakeBody(Vector2 pos, float degrees, int type, Vector2 size, float density, float friction,
                 bool bullet) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(type);
    def.position.Set(pos.x, pos.y);
    def.angle = degrees * kDeg2Rad;
    def.bullet = bullet;
    b2Body* body = PhysicsWorld().CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2FixtureDef fix;
    fix.shape = &box;
    fix.density = density;
    fix.friction = friction;
    body->CreateFixture(&fix);
    return body;
}

class BenchBody : public Component {
public:
    ENGINE_COMPONENT(BenchBody)
    int _type = 0;
    Vector2 _size{1, 1};
    float _density = 1;
    float _friction = 0.2f;
    bool _bullet = false;
    b2Body* body = nullptr;
    void Visit(FieldVisitor& v) override {
        v.Field("_type", _type);
        v.Field("_size", _size);
        v.Field("_density", _density);
        v.Field("_friction", _friction);
        v.Field("_bullet", _bullet);
    }
    void Awake() override {
        body = MakeBody(GetTransform().Position(), GetTransform().Rotation(), _type, _size, _density,
                        _friction, _bullet);
    }
    void OnDestroy() override {
        if (body) PhysicsWorld().DestroyBody(body);
    }
};

class BenchSprite : public Component {
public:
    ENGINE_COMPONENT(BenchSprite)
    Color _color;
    int _order = 0;
    std::string _sprite;
    Ref<BenchBody> _follow;
    void Visit(FieldVisitor& v) override {
        v.Field("_color", _color);
        v.Field("_order", _order);
        v.Field("_sprite", _sprite);
        v.Field("_follow", _follow);
    }
};

ENGINE_REGISTER_COMPONENT(BenchBody);
ENGINE_REGISTER_COMPONENT(BenchSprite);

// A board of `pieces` pieces, each a body with a sprite that follows a neighbour's body.
std::string BoardText(int pieces) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < pieces; ++i) {
        std::string name = "Piece" + std::to_string(i);
        std::string neighbour = "Piece" + std::to_string((i + 1) % pieces);
        children.push_back({
            {"name", name},
            {"transform", {{"position", {i * 0.5, (i % 7) * 1.25}}, {"rotation", (i * 13) % 360}}},
            {"components",
             {{{"type", "BenchBody"},
               {"fields", {{"_type", i % 3}, {"_size", {0.5 + (i % 4) * 0.25, 0.3}}, {"_density", 1.5},
                           {"_friction", 0.4}, {"_bullet", i == 0}}}},
              {{"type", "BenchSprite"},
               {"fields", {{"_color", "#ff8040ff"}, {"_order", i % 5}, {"_sprite", "sprites/plank"},
                           {"_follow", {{"ref", neighbour}, {"component", "BenchBody"}}}}}}}},
        });
    }
    nlohmann::json board = {{"name", "Board"}, {"children", children}};
    return board.dump(2);
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One load of each kind; the returned seconds leave out the cleanup.
double BareLoad(const std::string& text) {
    std::vector<b2Body*> bodies;
    auto t0 = Clock::now();
    {
        // The same parser call as the loader's (from a character range, comments allowed),
        // so that both sides run one copy of the parser's code: two copies of it, placed
        // apart in the program, ran up to 5 % apart and moved the ratio by as much.
        nlohmann::json doc = nlohmann::json::parse(text.data(), text.data() + text.size(), nullptr,
                                                   true, true);
        for (const auto& piece : doc["children"]) {
            const auto& t = piece["transform"];
            const auto& f = piece["components"][0]["fields"];
            Vector2 pos{t["position"][0].get<float>(), t["position"][1].get<float>()};
            Vector2 size{f["_size"][0].get<float>(), f["_size"][1].get<float>()};
            bodies.push_back(MakeBody(pos, t["rotation"].get<float>(), f["_type"].get<int>(), size,
                                      f["_density"].get<float>(), f["_friction"].get<float>(),
                                      f["_bullet"].get<bool>()));
        }
    }  // the parsed document is freed within the load, as the loader frees its own
    double s = Since(t0);
    for (b2Body* b : bodies) PhysicsWorld().DestroyBody(b);
    Settle();
    return s;
}

double TemplateLoad(const std::string& text) {
    auto t0 = Clock::now();
    ContentError err;
    SceneObject* prototype = TemplateLoader::Build(text, "board.json", err);
    SceneObject* board = Instantiate(prototype);
    double s = Since(t0);
    SceneObject::DestroyImmediate(board);
    SceneObject::DestroyImmediate(prototype);
    Settle();
    return s;
}

double PrototypeCopy(SceneObject* prototype) {
    auto t0 = Clock::now();
    SceneObject* board = Instantiate(prototype);
    double s = Since(t0);
    SceneObject::DestroyImmediate(board);
    Settle();
    return s;
}

void BM_BareParseAndBodies(benchmark::State& state) {
    std::string text = BoardText(static_cast<int>(state.range(0)));
    for (auto _ : state) state.SetIterationTime(BareLoad(text));
}

void BM_TemplateBuildAndCopy(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Reset();
    std::string text = BoardText(static_cast<int>(state.range(0)));
    for (auto _ : state) state.SetIterationTime(TemplateLoad(text));
    World::Reset();
}

void BM_CopyFromPrototype(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Reset();
    ContentError err;
    SceneObject* prototype = TemplateLoader::Build(BoardText(static_cast<int>(state.range(0))), "board.json", err);
    for (auto _ : state) state.SetIterationTime(PrototypeCopy(prototype));
    World::Reset();
}

void BM_PrototypeFromDocument(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Reset();
    nlohmann::json doc = nlohmann::json::parse(BoardText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto t0 = Clock::now();
        ContentError err;
        SceneObject* prototype = TemplateLoader::BuildDocument(doc, "board.json", err);
        state.SetIterationTime(Since(t0));
        SceneObject::DestroyImmediate(prototype);
        Settle();
    }
    World::Reset();
}

BENCHMARK(BM_PrototypeFromDocument)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParseAndBodies)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TemplateBuildAndCopy)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFromPrototype)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    Log::SetConsoleEnabled(false);
    World::Reset();
    for (int pieces : {50, 200}) {
        std::string text = BoardText(pieces);
        ContentError err;
        SceneObject* prototype = TemplateLoader::Build(text, "board.json", err);
        std::vector<double> bare, load, copy;
        for (int r = 0; r < 61; ++r) {
            // Alternate the order so that neither always meets a warm or a cold cache.
            if (r % 2 == 0) {
                bare.push_back(BareLoad(text));
                load.push_back(TemplateLoad(text));
            } else {
                load.push_back(TemplateLoad(text));
                bare.push_back(BareLoad(text));
            }
            copy.push_back(PrototypeCopy(prototype));
        }
        std::printf("board of %d pieces: bare parse + bodies %.1f us, template load + copy %.1f us, "
                    "copy of the prototype %.1f us (medians of %zu)\n",
                    pieces, Median(bare) * 1e6, Median(load) * 1e6, Median(copy) * 1e6, bare.size());
        // A board of 50 pieces is the size of a shipped board: that one is the headline line.
        std::string name = pieces == 50 ? std::string("board-load-vs-bare")
                                        : "board-load-vs-bare-" + std::to_string(pieces);
        kelvane_bench::PrintRatio(name.c_str(), Median(load) / Median(bare));
        name = "board-copy-vs-bare-" + std::to_string(pieces);
        kelvane_bench::PrintRatio(name.c_str(), Median(copy) / Median(bare));
        SceneObject::DestroyImmediate(prototype);
    }
    World::Reset();
}, "board-load-vs-bare board-copy-vs-bare-50 board-load-vs-bare-200 board-copy-vs-bare-200");

}  // namespace
