#pragma once
// Component, kind and asset types that the content fuzz targets load, covering every kind
// of field, and the content folder they read nested templates and assets from. Each fuzz
// target is one file and includes this header once, so the registrations below run once.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/content/resource_store.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace fuzzcontent {

struct FuzzPoint {
    engine::Vector2 at;
    std::vector<int> tags;
    void Visit(engine::FieldVisitor& v) {
        v.Field("at", at);
        v.Field("tags", tags);
    }
};

struct IFuzzStep {
    virtual ~IFuzzStep() = default;
    virtual void Visit(engine::FieldVisitor& v) = 0;
};
struct FuzzWait : IFuzzStep {
    int frames = 0;
    double seconds = 0;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("frames", frames);
        v.Field("seconds", seconds);
    }
};
struct FuzzShow : IFuzzStep {
    std::vector<engine::Ref<engine::SceneObject>> objects;
    std::unique_ptr<IFuzzStep> then;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("objects", objects);
        v.Field("then", then);
    }
};

class FuzzMarker : public engine::Component {
public:
    ENGINE_COMPONENT(FuzzMarker)
    int value = 0;
    engine::Ref<FuzzMarker> next;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("value", value);
        v.Field("next", next);
    }
};

class FuzzProbe : public engine::Component {
public:
    ENGINE_COMPONENT(FuzzProbe)
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Color tint;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<FuzzMarker> marker;
    std::vector<engine::Ref<engine::Component>> any;
    std::vector<bool> switches;
    std::vector<std::vector<float>> grid;
    std::vector<FuzzPoint> points;
    std::unique_ptr<IFuzzStep> step;
    std::vector<std::unique_ptr<IFuzzStep>> steps;
    engine::TemplateRef<engine::SceneObject> piece;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("tint", tint);
        v.Field("target", target);
        v.Field("marker", marker);
        v.Field("any", any);
        v.Field("switches", switches);
        v.Field("grid", grid);
        v.Field("points", points);
        v.Field("step", step);
        v.Field("steps", steps);
        v.Field("piece", piece);
    }
};

struct FuzzAsset : engine::Asset {
    std::string title;
    std::vector<engine::Color> colors;
    std::vector<FuzzPoint> points;
    std::unique_ptr<IFuzzStep> step;
    engine::AssetRef<FuzzAsset> other;
    engine::TemplateRef<engine::SceneObject> piece;
    void Visit(engine::FieldVisitor& v) {
        v.Field("title", title);
        v.Field("colors", colors);
        v.Field("points", points);
        v.Field("step", step);
        v.Field("other", other);
        v.Field("piece", piece);
    }
};

ENGINE_REGISTER_COMPONENT(FuzzMarker);
ENGINE_REGISTER_COMPONENT(FuzzProbe);
ENGINE_REGISTER_KIND(IFuzzStep, FuzzWait, "FuzzWait");
ENGINE_REGISTER_KIND(IFuzzStep, FuzzShow, "FuzzShow");
ENGINE_REGISTER_ASSET(FuzzAsset);

/// Quiets the console and points the stores at fuzz/content.
inline void Setup() {
    engine::Log::SetConsoleEnabled(false);
    std::string here = __FILE__;  // .../fuzz/fuzz_types.h
    engine::ResourceStore::SetContentRoot(here.substr(0, here.find_last_of('/')) + "/content");
}

/// True when every name in the tree can be written as an object path part, so that a saved
/// tree must load back exactly.
inline bool PlainNames(const engine::SceneObject& o) {
    const std::string& n = o.Name();
    if (n.empty() || n == "." || n.find_first_of("/#") != std::string::npos) return false;
    for (const engine::Transform* c : o.GetTransform().Children())
        if (!PlainNames(c->Owner())) return false;
    return true;
}

}  // namespace fuzzcontent
