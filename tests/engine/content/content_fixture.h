#pragma once
// Small component, kind and asset types for the content tests, and a fixture that points
// the stores at tests/fixtures/content with a clean world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace contenttest {

/// Lines "Object.Hook" written by the probes' lifecycle hooks, in call order.
std::vector<std::string>& Journal();

enum class EMode { Off = 0, Slow = 1, Fast = 2 };

struct Point {
    float x = 0;
    float y = 0;
    void Visit(engine::FieldVisitor& v) {
        v.Field("x", x);
        v.Field("y", y);
    }
};

struct Settings {
    float _gain = 1.0f;
    std::vector<Point> _points;
    engine::Ref<engine::SceneObject> _anchor;
    void Visit(engine::FieldVisitor& v) {
        v.Field("_gain", _gain);
        v.Field("_points", _points);
        v.Field("_anchor", _anchor);
    }
};

/// A polymorphic step, as screens hold them.
struct IStep {
    virtual ~IStep() = default;
    virtual void Visit(engine::FieldVisitor& v) = 0;
};
struct WaitStep : IStep {
    int _frames = 1;
    void Visit(engine::FieldVisitor& v) override { v.Field("_frames", _frames); }
};
struct ShowStep : IStep {
    std::vector<engine::Ref<engine::SceneObject>> _objects;
    bool _show = true;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("_objects", _objects);
        v.Field("_show", _show);
    }
};
struct GroupStep : IStep {
    std::vector<std::unique_ptr<IStep>> _steps;
    void Visit(engine::FieldVisitor& v) override { v.Field("_steps", _steps); }
};

/// An asset record.
struct TestPalette : engine::Asset {
    std::string _title;
    std::vector<engine::Color> _colors;
    engine::TemplateRef<engine::SceneObject> _preview;
    void Visit(engine::FieldVisitor& v) {
        v.Field("_title", _title);
        v.Field("_colors", _colors);
        v.Field("_preview", _preview);
    }
};
struct TestPrices : engine::Asset {
    std::vector<int> _prices;
    engine::Ref<engine::SceneObject> _owner;  // assets hold no objects: only null loads
    void Visit(engine::FieldVisitor& v) {
        v.Field("_prices", _prices);
        v.Field("_owner", _owner);
    }
};

/// Records its lifecycle in Journal(); in Awake also what its fields held by then.
class TestRecorder : public engine::Component {
public:
    ENGINE_COMPONENT(TestRecorder)
    int _value = 0;
    engine::Ref<TestRecorder> _peer;
    int seenValueAtAwake = -1;
    int seenPeerValueAtAwake = -1;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("_value", _value);
        v.Field("_peer", _peer);
    }
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// Every kind of field.
class TestProbe : public engine::Component {
public:
    ENGINE_COMPONENT(TestProbe)
    int _count = 0;
    float _speed = 0;
    double _weight = 0;
    bool _flag = false;
    std::string _label;
    engine::Vector2 _offset;
    engine::Color _tint;
    EMode _mode = EMode::Off;
    engine::Ref<engine::SceneObject> _target;
    engine::Ref<TestProbe> _peer;
    engine::Ref<engine::Component> _any;
    std::vector<engine::Ref<engine::SceneObject>> _objects;
    std::vector<int> _numbers;
    std::vector<bool> _switches;
    std::vector<std::string> _names;
    Settings _settings;
    std::unique_ptr<IStep> _step;
    std::vector<std::unique_ptr<IStep>> _steps;
    engine::TemplateRef<engine::SceneObject> _fx;
    engine::AssetRef<TestPalette> _palette;
    void Visit(engine::FieldVisitor& v) override;
};

/// A component that appears several times on one object.
class TestMarker : public engine::Component {
public:
    ENGINE_COMPONENT(TestMarker)
    int _value = 0;
    engine::Ref<TestMarker> _next;
    void Visit(engine::FieldVisitor& v) override {
        v.Field("_value", _value);
        v.Field("_next", _next);
    }
};

/// A clean world, the fixture content folder, the scene loader and a quiet console.
class ContentTest : public ::testing::Test {
public:
    /// The file name the stores show for a fixture path ("templates/ball").
    static std::string FixtureFile(const std::string& key);

protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace contenttest
