// The frame lists over more members than get a call of their own, with members changed from
// inside a hook: each walk calls, in list order, exactly the members that are enabled and
// started, whatever the type in each slot, before and after the list changes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using engine::Component;
using engine::SceneObject;

namespace {

std::string* g_trace = nullptr;

// Three kinds of member: a declared type, an undeclared one, and an undeclared subclass of the
// declared type that overrides Update again (it writes its tag in upper case).
class Declared : public Component {
public:
    ENGINE_COMPONENT(Declared)
    char tag = '?';
    std::function<void()> once;  // run by the next Update
    void FixedUpdate() override { g_trace->push_back(tag); }
    void Update() override {
        g_trace->push_back(tag);
        RunOnce();
    }
    void LateUpdate() override { g_trace->push_back(tag); }

protected:
    void RunOnce() {
        if (!once) return;
        auto f = std::move(once);
        once = nullptr;
        f();
    }
};

class Deeper : public Declared {
public:
    void Update() override {
        g_trace->push_back(static_cast<char>(std::toupper(tag)));
        RunOnce();
    }
};

class Plain : public Component {
public:
    char tag = '?';
    std::function<void()> once;
    void FixedUpdate() override { g_trace->push_back(tag); }
    void Update() override {
        g_trace->push_back(tag);
        if (!once) return;
        auto f = std::move(once);
        once = nullptr;
        f();
    }
    void LateUpdate() override { g_trace->push_back(tag); }
};

enum class Act { Nothing, Disable, DestroyNow, DestroyAtEnd, ReEnable, AddNew };

struct ListCase {
    const char* name;
    int actor;   // index of the member that acts, in its first Update
    Act act;
    int target;  // index of the member acted on
    const char* firstUpdate;   // the Update walk of the frame the act happens in
    const char* secondFrame;   // every walk of the next frame (FixedUpdate, Update, LateUpdate)
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Twelve members a..l, one object each; c, f, i and l are Deeper (upper case in Update), b, e,
// h and k Plain, the rest Declared. The first eight slots have calls of their own.
class FrameLists : public testing_support::EngineTest,
                   public ::testing::WithParamInterface<ListCase> {
protected:
    std::string trace;
    std::vector<Component*> members;
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_trace = nullptr;
    }
    static void Tag(Component* c, char tag) {
        if (auto* d = dynamic_cast<Declared*>(c)) d->tag = tag;
        if (auto* p = dynamic_cast<Plain*>(c)) p->tag = tag;
    }
    static void SetOnce(Component* c, std::function<void()> f) {
        if (auto* d = dynamic_cast<Declared*>(c)) d->once = std::move(f);
        if (auto* p = dynamic_cast<Plain*>(c)) p->once = std::move(f);
    }
    Component* Make(int i) {
        SceneObject* o = SceneObject::Create(std::string(1, static_cast<char>('a' + i)));
        Component* c = nullptr;
        if (i % 3 == 2)
            c = o->AddComponent<Deeper>();
        else if (i % 3 == 1)
            c = o->AddComponent<Plain>();
        else
            c = o->AddComponent<Declared>();
        Tag(c, static_cast<char>('a' + i));
        return c;
    }
    std::string Frame() {
        trace.clear();
        Frames(1, 0.02f);
        return trace;
    }
};

TEST_P(FrameLists, EachWalkCallsTheLiveStartedMembersInOrder) {
    const ListCase& p = GetParam();
    for (int i = 0; i < 12; ++i) members.push_back(Make(i));
    Frame();  // every member starts
    Component* target = members[static_cast<std::size_t>(p.target)];
    SetOnce(members[static_cast<std::size_t>(p.actor)], [&, target] {
        switch (p.act) {
            case Act::Nothing: break;
            case Act::Disable: target->SetEnabled(false); break;
            case Act::DestroyNow: SceneObject::DestroyImmediate(target); break;
            case Act::DestroyAtEnd: SceneObject::Destroy(target); break;
            case Act::ReEnable:
                target->SetEnabled(false);
                target->SetEnabled(true);
                break;
            case Act::AddNew:  // five, so that the list outgrows its storage mid-walk
                for (char t : std::string("mnopq")) Tag(target->Owner().AddComponent<Deeper>(), t);
                break;
        }
    });
    const std::string first = Frame();
    // FixedUpdate ran before any act: all twelve, then the Update walk, then LateUpdate.
    EXPECT_EQ(first.substr(0, 12), "abcdefghijkl");
    EXPECT_EQ(first.substr(12, std::string(p.firstUpdate).size()), p.firstUpdate);
    EXPECT_EQ(Frame(), p.secondFrame);
}

const ListCase kListCases[] = {
    {"Steady", 0, Act::Nothing, 0, "abCdeFghIjkL", "abcdefghijkl" "abCdeFghIjkL" "abcdefghijkl"},
    {"EarlySlotDisablesLateMember", 2, Act::Disable, 9, "abCdeFghIkL",
     "abcdefghikl" "abCdeFghIkL" "abcdefghikl"},
    {"LateMemberDisablesEarlySlot", 9, Act::Disable, 2, "abCdeFghIjkL",
     "abdefghijkl" "abdeFghIjkL" "abdefghijkl"},
    {"DisablesTheNextSlot", 3, Act::Disable, 4, "abCdFghIjkL",
     "abcdfghijkl" "abCdFghIjkL" "abcdfghijkl"},
    {"DestroysALaterSlotAtOnce", 1, Act::DestroyNow, 5, "abCdeghIjkL",
     "abcdeghijkl" "abCdeghIjkL" "abcdeghijkl"},
    {"DestroysAnEarlierSlotAtOnce", 10, Act::DestroyNow, 3, "abCdeFghIjkL",
     "abcefghijkl" "abCeFghIjkL" "abcefghijkl"},
    {"DestroyAtEndStillCallsItThisFrame", 0, Act::DestroyAtEnd, 7, "abCdeFghIjkL",
     "abcdefgijkl" "abCdeFgIjkL" "abcdefgijkl"},
    {"ReEnabledMoveToTheEnd", 1, Act::ReEnable, 4, "abCdFghIjkL",
     "abcdfghijkle" "abCdFghIjkLe" "abcdfghijkle"},
    {"ReEnablesItself", 7, Act::ReEnable, 7, "abCdeFghIjkL",
     "abcdefgijklh" "abCdeFgIjkLh" "abcdefgijklh"},
    {"AddedMembersStartNextFrameAtTheEnd", 0, Act::AddNew, 6, "abCdeFghIjkL",
     "abcdefghijklmnopq" "abCdeFghIjkLMNOPQ" "abcdefghijklmnopq"},
};

INSTANTIATE_TEST_SUITE_P(Members, FrameLists, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& i) { return i.param.name; });

}  // namespace
