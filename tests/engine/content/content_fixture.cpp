/*
 * Supplies the hook bodies, the field list, the type registrations and the per-test reset behind
 * the content tests. TestRecorder's hooks append to one journal shared by the whole process, and
 * tests compare it with the order they expect. The fixture clears that journal and the engine's
 * global state around each test, and points the resource store at the fixture content in between.
 */
#include "content_fixture.h"

#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace contenttest {

using namespace engine;

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

namespace {
void Note(Component& c, const char* hook) { Journal().push_back(c.Name() + "." + hook); }
}  // namespace

void TestRecorder::Awake() {
    seenValueAtAwake = _value;
    // Reads the peer's field whether or not the peer has woken. The result is -1 without a peer,
    // the same as before Awake has run.
    seenPeerValueAtAwake = _peer ? _peer->_value : -1;
    Note(*this, "Awake");
}
void TestRecorder::OnEnable() { Note(*this, "OnEnable"); }
void TestRecorder::Start() { Note(*this, "Start"); }
void TestRecorder::OnDisable() { Note(*this, "OnDisable"); }
void TestRecorder::OnDestroy() { Note(*this, "OnDestroy"); }

// The names are the keys under which content files hold the values, so renaming one here means
// changing the fixtures as well.
void TestProbe::Visit(FieldVisitor& v) {
    v.Field("_count", _count);
    v.Field("_speed", _speed);
    v.Field("_weight", _weight);
    v.Field("_flag", _flag);
    v.Field("_label", _label);
    v.Field("_offset", _offset);
    v.Field("_tint", _tint);
    v.Field("_mode", _mode);
    v.Field("_target", _target);
    v.Field("_peer", _peer);
    v.Field("_any", _any);
    v.Field("_objects", _objects);
    v.Field("_numbers", _numbers);
    v.Field("_switches", _switches);
    v.Field("_names", _names);
    v.Field("_settings", _settings);
    v.Field("_step", _step);
    v.Field("_steps", _steps);
    v.Field("_fx", _fx);
    v.Field("_palette", _palette);
}

ENGINE_REGISTER_COMPONENT(TestRecorder);
ENGINE_REGISTER_COMPONENT(TestProbe);
ENGINE_REGISTER_COMPONENT(TestMarker);
// The step kinds are registered against IStep, the base that TestProbe's fields hold. GroupStep
// holds IStep pointers itself, so steps can nest.
ENGINE_REGISTER_KIND(IStep, WaitStep, "WaitStep");
ENGINE_REGISTER_KIND(IStep, ShowStep, "ShowStep");
ENGINE_REGISTER_KIND(IStep, GroupStep, "GroupStep");
ENGINE_REGISTER_ASSET(TestPalette);
ENGINE_REGISTER_ASSET(TestPrices);

void ContentTest::SetUp() {
    World::Reset();
    Statics::ResetAll();
    Time::Reset();
    Log::SetConsoleEnabled(false);
    ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/content");
    SceneFileLoader::Install();
    Journal().clear();
}

void ContentTest::TearDown() {
    World::Reset();
    Statics::ResetAll();
    Time::Reset();
    ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
    Log::SetConsoleEnabled(true);
    // Cleared last, so that any lines hooks write while the world is reset are dropped too.
    Journal().clear();
}

std::string ContentTest::FixtureFile(const std::string& key) {
    // Has to match the root set in SetUp: "templates/ball" becomes content/templates/ball.json
    // under the fixtures folder.
    return std::string(KELVANE_FIXTURES_DIR "/content/") + key + ".json";
}

}  // namespace contenttest
