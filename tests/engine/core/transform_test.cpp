/*
 * Checks how transforms combine local position, rotation and scale into a world placement through
 * their parents, and how changes of that placement are reported. World values are worked out when
 * read, so many tests mix writes and reads in different orders to catch a stale result.
 * ChangeCount serves a caller that polls one transform, while Watch makes a transform show up in
 * the list that TakeMoved hands over and empties for all watched transforms together. The last
 * test searches the hierarchy for components and tags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using engine::SceneObject;
using engine::Vector2;

namespace {

class TransformTest : public testing_support::EngineTest {};

// Compares each axis with an absolute tolerance, because the sine and cosine of turns such as 90
// degrees are not exact in float.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementComposesParentRotationScaleAndPosition) {
    SceneObject* p = SceneObject::Create("p");
    SceneObject* c = SceneObject::Create("c", &p->GetTransform());
    p->GetTransform().SetLocalPosition({10, 0});
    p->GetTransform().SetLocalRotation(90);
    p->GetTransform().SetLocalScale({2, 2});
    c->GetTransform().SetLocalPosition({1, 0});
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and then moved by
    // (10, 0). Turning before scaling would give the same here, but moving first would not.
    ExpectNear(c->GetTransform().Position(), {10, 2});
    EXPECT_NEAR(c->GetTransform().Rotation(), 90, 1e-4f);
    ExpectNear(c->GetTransform().Up(), {-1, 0});
    c->GetTransform().SetPosition({0, 0});
    // Setting a world position runs the chain backwards: the offset from the parent is (-10, 0),
    // turned back by 90 degrees it is (0, 10), and divided by the scale of 2 it is (0, 5).
    ExpectNear(c->GetTransform().LocalPosition(), {0, 5});
    ExpectNear(p->GetTransform().InverseTransformPoint(c->GetTransform().Position()),
               c->GetTransform().LocalPosition());
}

// Three levels with uneven scales and turns: every point of the grandchild's frame lands
// where its local placement and then the parent's world placement take it, and its world
// turn and scale are those of the chain.
TEST_F(TransformTest, GrandchildOfUnevenlyScaledTurnedParentsComposesEveryEntry) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    root->GetTransform().SetLocalPosition({3, -2});
    root->GetTransform().SetLocalRotation(30);
    root->GetTransform().SetLocalScale({2, 0.5f});
    mid->GetTransform().SetLocalPosition({1, 4});
    mid->GetTransform().SetLocalRotation(-50);
    mid->GetTransform().SetLocalScale({0.25f, 3});
    engine::Transform& t = leaf->GetTransform();
    t.SetLocalPosition({-2, 1});
    t.SetLocalRotation(70);
    t.SetLocalScale({1.5f, -2});
    const float r = 70.0f * engine::kDeg2Rad;
    // Three points that do not lie on one line fix a 2D affine map completely, so a wrong entry in
    // the matrix shows up in at least one of them.
    for (Vector2 q : {Vector2{1, 0}, Vector2{0, 1}, Vector2{2, -3}}) {
        // The leaf's own placement is redone by hand in the order scale, turn, move. For q = (1,
        // 0) that gives (1.5, 0), then about (0.51, 1.41), then about (-1.49, 2.41) in mid's
        // frame.
        const Vector2 scaled{q.x * 1.5f, q.y * -2.0f};
        const Vector2 inMid{-2 + std::cos(r) * scaled.x - std::sin(r) * scaled.y,
                            1 + std::sin(r) * scaled.x + std::cos(r) * scaled.y};
        ExpectNear(t.TransformPoint(q), mid->GetTransform().TransformPoint(inMid));
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(q)), q);
    }
    // The turns add up to 30 - 50 + 70 = 50. The scales multiply axis by axis whatever the turns
    // between them: 2 * 0.25 * 1.5 = 0.75 and 0.5 * 3 * -2 = -3.
    EXPECT_NEAR(t.Rotation(), 50.0f, 1e-4f);
    ExpectNear(t.LossyScale(), {0.75f, -3.0f});
}

// A parent turned, moved and scaled in turns: each reading follows the latest rotation,
// also when it comes back to one it had before or only the position changed since.
TEST_F(TransformTest, TurnsMovesAndScalesInTurnsReadTheLatestRotation) {
    SceneObject* p = SceneObject::Create("p");
    SceneObject* c = SceneObject::Create("c", &p->GetTransform());
    engine::Transform& pt = p->GetTransform();
    c->GetTransform().SetLocalPosition({1, 0});
    pt.SetLocalRotation(90);
    ExpectNear(c->GetTransform().Position(), {0, 1});
    pt.SetLocalPosition({5, 0});
    ExpectNear(c->GetTransform().Position(), {5, 1});
    pt.SetLocalRotation(0);
    // Back at a rotation of 0 the child's offset is (1, 0) again, added to the parent's (5, 0). A
    // sine or cosine kept from the 90 degree turn would give (5, 1).
    ExpectNear(c->GetTransform().Position(), {6, 0});
    pt.SetLocalScale({3, 3});
    ExpectNear(c->GetTransform().Position(), {8, 0});
    pt.SetLocalRotation(90);
    ExpectNear(c->GetTransform().Position(), {5, 3});
    pt.SetLocalRotation(180);
    // Rotation and position both change with no read in between, so the next reading has to take
    // in both: (3, 0) turned by 180 degrees about the origin.
    pt.SetLocalPosition({0, 0});
    ExpectNear(c->GetTransform().Position(), {-3, 0});
}

// The placement is worked out bit for bit as from the rotation itself (replays rely on
// it): a rotation of -0 has a sine of -0, whatever rotation came before it.
TEST_F(TransformTest, ARotationOfMinusZeroTurnsByItsOwnSine) {
    engine::Transform& t = SceneObject::Create("p")->GetTransform();
    // The x position must be -0 as well: adding +0 would turn the sum into +0 for either sign of
    // the sine and hide the difference.
    t.SetLocalPosition({-0.0f, 0.0f});
    // 0 and -0 compare equal, so a plain comparison with the previous rotation would miss the
    // change after 0. The 90 covers a previous value that really differs.
    for (float before : {0.0f, 90.0f}) {
        t.SetLocalRotation(before);
        (void)t.Position();  // worked out at that rotation
        t.SetLocalRotation(-0.0f);
        // x = cos * -0 + -sin * 1 + -0: +0 only when the sine is -0.
        EXPECT_FALSE(std::signbit(t.TransformPoint({-0.0f, 1.0f}).x)) << "after " << before;
    }
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* c = SceneObject::Create("c");
    a->GetTransform().SetLocalPosition({5, 5});
    c->GetTransform().SetLocalPosition({1, 1});
    c->GetTransform().SetParent(&a->GetTransform(), true);
    // Keeping the world place under a parent at (5, 5) makes the local position (1, 1) - (5, 5) =
    // (-4, -4). The next SetParent passes false, so those local numbers are carried over to b as
    // they are.
    ExpectNear(c->GetTransform().Position(), {1, 1});
    c->GetTransform().SetParent(&b->GetTransform(), false);
    ExpectNear(c->GetTransform().LocalPosition(), {-4, -4});
    // No cycles.
    b->GetTransform().SetParent(&c->GetTransform());
    // c is already a child of b, so making b a child of c would close a loop. The call leaves b as
    // a root.
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
    EXPECT_EQ(a->GetTransform().Find("c"), nullptr);
    EXPECT_EQ(b->GetTransform().Find("c"), &c->GetTransform());
}

TEST_F(TransformTest, ChangeCountMovesWithEveryChangeOfTheWorldPlacement) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    engine::Transform& t = leaf->GetTransform();
    // Compares the count with the one seen at the previous call and then remembers it, so each
    // call answers for the changes since the last call. An extra call between a change and its
    // check would swallow the result.
    auto changed = [&t, last = t.ChangeCount()]() mutable {
        const auto now = t.ChangeCount();
        const bool moved = now != last;
        last = now;
        return moved;
    };
    EXPECT_FALSE(changed());
    (void)t.Position();
    EXPECT_FALSE(changed()) << "reading is no change";
    root->GetTransform().SetLocalPosition({1, 0});
    EXPECT_TRUE(changed());
    // The leaf is left dirty while its parent is read; a second move of the root must
    // still count for the leaf.
    root->GetTransform().SetLocalRotation(30);
    (void)mid->GetTransform().Position();
    EXPECT_TRUE(changed());
    root->GetTransform().SetLocalScale({2, 2});
    EXPECT_TRUE(changed());
    mid->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(changed());
    t.SetPositionAndRotation({3, 3}, 10);
    EXPECT_TRUE(changed());
    root->GetTransform().SetLocalPosition({5, 5});
    // mid was made a root above and leaf went with it, so root is no longer in the chain.
    EXPECT_FALSE(changed()) << "the old parent no longer places the leaf";
}

// Every way the world placement of a watched leaf can move hands it over once, and only
// then; a second hand-over is empty until it moves again.
struct Move {
    // Becomes part of the generated test name, so it may hold only letters and digits, and no two
    // moves may share one.
    const char* name;
    std::function<void(engine::Transform& root, engine::Transform& mid, engine::Transform& leaf,
                       engine::Transform& other)>
        apply;
};

class TransformWatchTest : public testing_support::EngineTest,
                           public ::testing::WithParamInterface<Move> {};

std::vector<engine::Transform*> Moved() {
    // The null entry is a sentinel: if TakeMoved appended to the vector, it would still be there
    // and the comparisons would fail.
    std::vector<engine::Transform*> out{nullptr};  // replaced, not added to
    engine::Transform::TakeMoved(out);
    return out;
}

TEST_P(TransformWatchTest, HandsOverAWatchedTransformOnceForEachMove) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    SceneObject* other = SceneObject::Create("other");
    engine::Transform& t = leaf->GetTransform();
    engine::TransformWatch link;
    t.Watch(link);
    EXPECT_EQ(t.Watchers(), &link);
    // Watching alone already queues the transform. This call also empties the list, so what is
    // handed over below comes from the move being tested.
    EXPECT_EQ(Moved(), std::vector<engine::Transform*>{&t}) << "a new watcher looks once";
    const auto before = t.ChangeCount();
    GetParam().apply(root->GetTransform(), mid->GetTransform(), t, other->GetTransform());
    EXPECT_EQ(Moved(), std::vector<engine::Transform*>{&t});
    EXPECT_NE(t.ChangeCount(), before);
    EXPECT_TRUE(Moved().empty());
    (void)t.Position();
    EXPECT_TRUE(Moved().empty()) << "reading is no move";
    // The watch list runs through the caller's link objects, and this one is a local, so it is
    // taken out before it goes out of scope.
    t.Unwatch(link);
    EXPECT_EQ(link.transform, nullptr);
    GetParam().apply(root->GetTransform(), mid->GetTransform(), t, other->GetTransform());
    EXPECT_TRUE(Moved().empty()) << "no longer watched";
}

// Each entry runs as a test of its own. None of the transforms has been placed beforehand, so the
// two reparenting moves change no coordinates, yet they must count and be handed over like the
// others.
INSTANTIATE_TEST_SUITE_P(
    Moves, TransformWatchTest,
    ::testing::Values(
        Move{"LocalPosition", [](auto&, auto&, auto& l, auto&) { l.SetLocalPosition({1, 2}); }},
        Move{"LocalRotation", [](auto&, auto&, auto& l, auto&) { l.SetLocalRotation(30); }},
        Move{"LocalScale", [](auto&, auto&, auto& l, auto&) { l.SetLocalScale({2, 1}); }},
        Move{"Position", [](auto&, auto&, auto& l, auto&) { l.SetPosition({4, 4}); }},
        Move{"Rotation", [](auto&, auto&, auto& l, auto&) { l.SetRotation(45); }},
        Move{"PositionAndRotation",
             [](auto&, auto&, auto& l, auto&) { l.SetPositionAndRotation({1, 1}, 10); }},
        Move{"RootMoved", [](auto& r, auto&, auto&, auto&) { r.SetLocalPosition({3, 0}); }},
        Move{"ParentTurnedAndScaled",
             [](auto&, auto& m, auto&, auto&) {
                 // Two changes before the list is taken still hand the leaf over once, although
                 // neither setter was called on the leaf itself.
                 m.SetLocalRotation(90);
                 m.SetLocalScale({3, 3});
             }},
        Move{"Reparented", [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o, false); }},
        Move{"ParentReparented", [](auto&, auto& m, auto&, auto& o) { m.SetParent(&o, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, MovedTransformsComeOnceEachAndNotOnceDestroyed) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* c = SceneObject::Create("c");
    SceneObject* quiet = SceneObject::Create("quiet");
    engine::TransformWatch links[4];
    a->GetTransform().Watch(links[0]);
    b->GetTransform().Watch(links[1]);
    c->GetTransform().Watch(links[2]);
    c->GetTransform().Watch(links[3]);  // two watchers, latest first
    EXPECT_EQ(c->GetTransform().Watchers(), &links[3]);
    EXPECT_EQ(links[3].next, &links[2]);
    (void)Moved();
    // c moves first and again after a, and has two watchers, yet it is expected once and ahead of
    // a: the order is that of the first move since the last hand-over. quiet has no watcher and
    // stays out.
    c->GetTransform().SetLocalPosition({1, 0});
    a->GetTransform().SetLocalPosition({1, 0});
    c->GetTransform().SetLocalPosition({2, 0});
    b->GetTransform().SetLocalPosition({1, 0});
    quiet->GetTransform().SetLocalPosition({1, 0});
    // b is destroyed while it waits to be handed over, so its entry has to go as well, or
    // TakeMoved would return a pointer to a dead transform.
    SceneObject::DestroyImmediate(b);
    EXPECT_EQ(links[1].transform, nullptr) << "a destroyed transform lets its watchers go";
    EXPECT_EQ(Moved(), (std::vector<engine::Transform*>{&c->GetTransform(), &a->GetTransform()}));
    a->GetTransform().SetLocalPosition({2, 0});  // the list after a hole is whole again
    EXPECT_EQ(Moved(), std::vector<engine::Transform*>{&a->GetTransform()});
    c->GetTransform().Unwatch(links[3]);
    EXPECT_EQ(c->GetTransform().Watchers(), &links[2]);
    EXPECT_EQ(links[2].next, nullptr);
    // a and c still hold links from the local array. links[1] needs no Unwatch, since destroying b
    // released it.
    a->GetTransform().Unwatch(links[0]);
    c->GetTransform().Unwatch(links[2]);
}

// A transform changed again before anything read it (still dirty) counts every change and
// is handed over once; its children follow; a root's position read while dirty is its own.
TEST_F(TransformTest, ChangesOfAnUnreadTransformAllCountAndReachItsChildren) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* leaf = SceneObject::Create("leaf", &root->GetTransform());
    engine::Transform& r = root->GetTransform();
    engine::Transform& l = leaf->GetTransform();
    l.SetLocalPosition({1, 0});
    engine::TransformWatch link;
    r.Watch(link);
    (void)Moved();
    const auto rootBefore = r.ChangeCount();
    const auto leafBefore = l.ChangeCount();
    r.SetLocalPosition({2, 0});
    EXPECT_EQ(r.Position(), (Vector2{2, 0}));  // read without the rest of the pose
    r.SetLocalRotation(90);
    r.SetPositionAndRotation({5, 5}, 90);
    // Three setter calls count as three, with SetPositionAndRotation as one, and the read between
    // them adds nothing.
    EXPECT_EQ(r.ChangeCount(), rootBefore + 3);
    EXPECT_NE(l.ChangeCount(), leafBefore);
    EXPECT_EQ(Moved(), std::vector<engine::Transform*>{&r});
    // The leaf's (1, 0) turned by 90 degrees is (0, 1), added to the root's (5, 5). After the
    // later scale of 2 and the move to the origin it is (0, 2).
    ExpectNear(l.Position(), {5, 6});
    EXPECT_FLOAT_EQ(l.Rotation(), 90.0f);
    const auto leafRead = l.ChangeCount();
    r.SetLocalScale({2, 2});
    r.SetLocalPosition({0, 0});
    EXPECT_NE(l.ChangeCount(), leafRead);
    ExpectNear(l.Position(), {0, 2});
    r.Unwatch(link);
}

// A parent moved again and again while some children are read between the moves and others
// never are: every reading (a grandchild's, a child joined later) follows the latest move.
TEST_F(TransformTest, ChildrenReadBetweenMovesOfTheirParentFollowEachMove) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* read = SceneObject::Create("read", &root->GetTransform());
    SceneObject* unread = SceneObject::Create("unread", &root->GetTransform());
    SceneObject* grand = SceneObject::Create("grand", &unread->GetTransform());
    engine::Transform& r = root->GetTransform();
    read->GetTransform().SetLocalPosition({1, 0});
    grand->GetTransform().SetLocalPosition({0, 1});
    for (int i = 1; i <= 3; ++i) {
        r.SetPosition({10.0f * i, 0});
        ExpectNear(read->GetTransform().Position(), {10.0f * i + 1, 0});
    }
    // First reading of grand after three moves of the root: it has to climb through unread, which
    // was not read either, and arrive at the last move, 30, not the first.
    ExpectNear(grand->GetTransform().Position(), {30, 1});
    r.SetPosition({40, 0});
    ExpectNear(grand->GetTransform().Position(), {40, 1});
    r.SetPosition({50, 0});
    // Reading unread first brings it up to date while grand below it is still stale. The next
    // reading of grand must not take its parent's fresh state as a sign that nothing changed.
    ExpectNear(unread->GetTransform().Position(), {50, 0});
    ExpectNear(grand->GetTransform().Position(), {50, 1});
    SceneObject* late = SceneObject::Create("late");
    late->GetTransform().SetPosition({3, 3});
    // This read settles the world placement of late while it is a root. Joining r, now at (50, 0),
    // with its local numbers kept must discard that result and give (53, 3).
    ExpectNear(late->GetTransform().Position(), {3, 3});
    late->GetTransform().SetParent(&r, false);
    ExpectNear(late->GetTransform().Position(), {53, 3});
    r.SetPosition({60, 0});
    ExpectNear(late->GetTransform().Position(), {63, 3});
    ExpectNear(read->GetTransform().Position(), {61, 0});
}

// Carries no data; it gives the searches below a component type that sits on the leaf alone.
class Marker : public engine::Component {};

TEST_F(TransformTest, FindsComponentsInChildrenAndScenesRespectingActivity) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    leaf->SetTag("Key");
    leaf->AddComponent<Marker>();
    EXPECT_NE(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("Key"), leaf);
    EXPECT_NE(SceneObject::FindObjectOfType<Marker>(), nullptr);
    // The leaf's own flag stays on; an inactive parent is enough to hide its component from the
    // default searches. Passing true includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(SceneObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
}

}  // namespace
