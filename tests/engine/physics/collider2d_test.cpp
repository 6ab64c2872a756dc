/*
 * Checks that colliders take their shapes from outlines and transforms, and that bounds, contacts
 * and world queries agree with where the objects are now. Most tests build a small scene, change a
 * transform or a collider, run some steps and then ask PhysicsWorld or the collider itself. Others
 * split outlines into convex pieces without any scene, or create components by name and load their
 * fields through a visitor. Expected values are worked out by hand from the sizes, offsets and
 * scales in each test.
 */
#include "engine/physics/collider2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Collider2DTest : public PhysicsTest {};

// Compares with a small tolerance, because rotated and scaled corners carry rounding errors.
void ExpectBox(const Bounds2D& b, Vector2 center, Vector2 size) {
    EXPECT_NEAR(b.Center().x, center.x, 1e-4f);
    EXPECT_NEAR(b.Center().y, center.y, 1e-4f);
    EXPECT_NEAR(b.Size().x, size.x, 1e-4f);
    EXPECT_NEAR(b.Size().y, size.y, 1e-4f);
}

TEST_F(Collider2DTest, WorldScaleRotationAndOffsetShapeTheBounds) {
    auto* parent = SceneObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 2});
    auto* o = SceneObject::Create("Box", &parent->GetTransform());
    o->GetTransform().SetLocalPosition({1, 0});  // world (2, 0)
    o->GetTransform().SetLocalScale({1, 1.5f});
    o->GetTransform().SetLocalRotation(90.0f);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    // The offset is scaled and turned with the box: 0.5 * 2 = 1 along the local x axis, which
    // points up after the quarter turn.
    box->SetOffset({0.5f, 0});
    // World size 2 x 3 turned a quarter: 3 wide, 2 high; the offset moves it up by 1.
    ExpectBox(box->Bounds(), {2, 1}, {3, 2});
    // The box spans x 0.5 to 3.5 and y 0 to 2, so this point lies just inside a corner and the
    // next one just below the bottom edge.
    EXPECT_TRUE(box->OverlapPoint({3.4f, 1.9f}));
    EXPECT_FALSE(box->OverlapPoint({2, -0.1f}));

    auto* circle = o->AddComponent<CircleCollider2D>();
    // A circle can't become an ellipse, so one axis has to decide: 0.5 * 3 gives a radius of 1.5
    // and bounds 3 wide. The box's offset doesn't apply to it.
    circle->SetRadius(0.5f);  // the larger scale axis (3) applies
    ExpectBox(circle->Bounds(), {2, 0}, {3, 3});
}

TEST_F(Collider2DTest, DisabledColliderReportsTheBoundsItWouldHave) {
    SceneObject* ball = Ball({0, 0}, 0.5f);
    auto* c = ball->GetComponent<CircleCollider2D>();
    // First a body that is not simulated, then a disabled collider: in both states the bounds have
    // to come from the current transform without a step being run.
    Rb(ball)->SetSimulated(false);
    ball->GetTransform().SetPosition({4, 4});
    ExpectBox(c->Bounds(), {4, 4}, {1, 1});
    c->SetEnabled(false);
    EXPECT_FALSE(c->HasShapes());
    ball->GetTransform().SetPosition({-4, 4});
    ExpectBox(c->Bounds(), {-4, 4}, {1, 1});
    // Bounds are still reported, but queries must not find a collider that is switched off.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({-4, 4}), nullptr);
}

TEST_F(Collider2DTest, ConcavePolygonHoldsABallInItsNotch) {
    // A U-shaped cup: the ball dropped into it rests on the inner floor.
    auto* cup = SceneObject::Create("Cup");
    cup->AddComponent<PolygonCollider2D>()->SetPoints(
        {{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}});
    SceneObject* ball = Ball({0, 3});
    Frames(120);
    // The inner floor is at y = 0.5 and the ball's centre rests one radius of 0.25 above it. A
    // filled notch would hold the ball up at the rim, at y = 2.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.75f, 0.02f);
    // The point lies in the open notch, so the answer may be the ball or nothing, but not the cup.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 1.5f}, true),
              ball->GetComponent<Collider2D>()->OverlapPoint({0, 1.5f})
                  ? ball->GetComponent<Collider2D>()
                  : nullptr);
    EXPECT_NE(PhysicsWorld::OverlapPoint({1.5f, 1.5f}), nullptr);  // inside a wall of the cup
    EXPECT_NE(PhysicsWorld::OverlapPoint({-1.5f, 1.9f}), nullptr);
}

TEST_F(Collider2DTest, BrokenOutlinesMakeNoShapeAndSayWhy) {
    LogCapture log;
    auto* o = SceneObject::Create("Bowtie");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    // The edge from (0, 0) to (1, 1) crosses the one from (1, 0) to (0, 1) at (0.5, 0.5), so the
    // outline has no clear inside.
    poly->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_FALSE(poly->HasShapes());
    EXPECT_EQ(log.Count(LogLevel::Error, "Bowtie"), 1);
    EXPECT_EQ(log.Count("crosses itself"), 1);
    // Three points on one line enclose no area and are reported as fewer than three usable
    // corners.
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(log.Count("fewer than three"), 1);
    // A good outline set on the same component brings its shape back; the earlier errors don't
    // stick.
    poly->SetPoints({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(poly->HasShapes());
    auto* edge = o->AddComponent<EdgeCollider2D>();
    // A single point has no segment to make an edge from.
    edge->SetPoints({{1, 1}});
    EXPECT_FALSE(edge->HasShapes());
    EXPECT_EQ(log.Count("EdgeCollider2D on 'Bowtie'"), 1);
}

// Outlines that must come apart into convex pieces covering the same area.
struct Outline {
    const char* name;
    std::vector<Vector2> points;
    float area;
};

class ConvexDecompositionTest : public ::testing::TestWithParam<Outline> {};

// Shoelace formula, with the last point joined to the first. The sign gives the winding:
// counter-clockwise is positive, clockwise negative. For the unit square the terms are 0, 1, 1 and
// 0, and half their sum is 1.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a * 0.5f;
}

TEST_P(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverTheOutline) {
    std::vector<std::vector<Vector2>> pieces;
    // The 8 is the largest number of corners a piece may have, which the loop below checks.
    ASSERT_EQ(ConvexDecomposition::Split(GetParam().points, 8, 0.005f, pieces),
              ConvexDecomposition::Result::Ok);
    float total = 0;
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(piece.size(), 8u);
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()],
                          c = piece[(i + 2) % piece.size()];
            // Cross product of two neighbouring edges: positive for a left turn, about zero for a
            // straight corner. Pieces must therefore come out counter-clockwise even when the
            // outline was given clockwise.
            EXPECT_GE((b - a).x * (c - b).y - (b - a).y * (c - b).x, -1e-5f) << "reflex corner";
        }
        // The areas are signed, so a piece wound the wrong way would lower the total instead of
        // adding to it.
        total += Area(piece);
    }
    // Overlapping pieces would make the total too large and gaps would make it too small.
    EXPECT_NEAR(total, GetParam().area, 1e-3f);
}

// Corners of a regular polygon on the unit circle, starting at (1, 0). With more than 8 corners it
// has to be split although it is already convex.
std::vector<Vector2> Circle(int n) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) p.push_back(Vector2::Right().Rotated(360.0f * i / n));
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexDecompositionTest,
    ::testing::Values(
        Outline{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
        Outline{"ClockwiseL", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3.0f},
        Outline{"Cup",
                {{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}},
                5.0f},
        Outline{"SixteenGon", Circle(16), 8.0f * std::sin(2.0f * kPi / 16.0f)},
        Outline{"Comb",
                {{0, 0},
                 {5, 0},
                 {5, 2},
                 {4, 2},
                 {4, 1},
                 {3, 1},
                 {3, 2},
                 {2, 2},
                 {2, 1},
                 {1, 1},
                 {1, 2},
                 {0, 2}},
                8.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Collider2DTest, QueriesSeeCollidersWhereTheyAreNow) {
    auto* wall = Box({5, 0}, {1, 4}, 0.0f, "Wall");
    SceneObject* zone = Zone({2, 0}, {1, 4});
    // The zone is nearer than the wall, and triggers count unless the last argument is false.
    auto hit = PhysicsWorld::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), zone->GetComponent<Collider2D>());
    hit = PhysicsWorld::Raycast({0, 0}, {1, 0}, 100.0f, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), wall->GetComponent<Collider2D>());
    // The wall is 1 wide around x = 5, so its near face is at 4.5 and its normal points back at
    // the ray.
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(PhysicsWorld::RaycastAll({0, 0}, {1, 0}).size(), 2u);
    // The zone begins at x = 1.5, beyond a ray of length 1. A ray without a direction hits
    // nothing.
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(PhysicsWorld::Raycast({0, 0}, {0, 0}));

    // No step runs between the move and the queries, so they have to pick up the new transform
    // themselves.
    wall->GetTransform().SetPosition({5, 10});
    EXPECT_EQ(PhysicsWorld::OverlapPoint({5, 10}), wall->GetComponent<Collider2D>());
    EXPECT_EQ(PhysicsWorld::OverlapPoint({5, 0}), nullptr);
    // The wall's right face is at x = 5.5. A radius of 0.3 reaches back to 5.4 and touches it,
    // while 0.1 stops at 5.6.
    EXPECT_EQ(PhysicsWorld::OverlapCircle({5.7f, 10}, 0.3f), wall->GetComponent<Collider2D>());
    EXPECT_EQ(PhysicsWorld::OverlapCircle({5.7f, 10}, 0.1f), nullptr);
    EXPECT_EQ(PhysicsWorld::OverlapCircleAll({3.5f, 5}, 10.0f).size(), 2u);
    EXPECT_TRUE(PhysicsWorld::OverlapPointAll({2, 0}, false).empty());
}

TEST_F(Collider2DTest, CollidersFollowEveryMoveOfTheirParents) {
    // A body-less box two levels down, and a box under a body one level down.
    auto* board = SceneObject::Create("Board");
    auto* group = SceneObject::Create("Group", &board->GetTransform());
    auto* wall = Box({0, 0}, {1, 1}, 0.0f, "Wall");
    wall->GetTransform().SetParent(&group->GetTransform(), false);
    auto* cart = SceneObject::Create("Cart", &board->GetTransform());
    cart->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* plate = Box({0, 0}, {1, 1}, 0.0f, "Plate");
    plate->GetTransform().SetParent(&cart->GetTransform(), false);
    // Five units above the wall, so each query point can be covered by only one of the two boxes.
    plate->GetTransform().SetLocalPosition({0, 5});
    Steps(1);
    // Several moves in a row, because a collider that followed only the first would pass with a
    // single one.
    for (float x : {10.0f, 20.0f, 30.0f}) {
        board->GetTransform().SetPosition({x, 0});
        // Reading the middle object settles it but leaves the wall to be placed anew.
        (void)group->GetTransform().Position();
        Steps(1);
        EXPECT_EQ(PhysicsWorld::OverlapPoint({x, 0}), wall->GetComponent<Collider2D>()) << x;
        EXPECT_EQ(PhysicsWorld::OverlapPoint({x, 5}), plate->GetComponent<Collider2D>()) << x;
    }
    // A new place under its body rebuilds the plate's shape.
    plate->GetTransform().SetLocalPosition({0, 8});
    Steps(1);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({30, 8}), plate->GetComponent<Collider2D>());
    EXPECT_EQ(PhysicsWorld::OverlapPoint({30, 5}), nullptr);
}

// Two body-less boxes on one object: each follows its moves and its scale, also after the
// other left the world and when it comes back.
TEST_F(Collider2DTest, CollidersSharingAnObjectFollowItWhileTheOtherComesAndGoes) {
    auto* post = SceneObject::Create("Post");
    auto* low = post->AddComponent<BoxCollider2D>();
    auto* high = post->AddComponent<BoxCollider2D>();
    high->SetOffset({0, 3});
    Steps(1);
    // With one box out of the world, the move that follows must still reach the other box on the
    // same object.
    low->SetEnabled(false);
    post->GetTransform().SetPosition({10, 0});
    Steps(1);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({10, 3}), high);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({10, 0}), nullptr);
    low->SetEnabled(true);
    post->GetTransform().SetLocalScale({1, 2});  // the high box now sits at y = 6
    Steps(1);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({10, 6}), high);
    // The low box now reaches from y = -1 to 1; at its old height it would have ended at 0.5.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({10, 0.9f}), low);  // twice as tall
    high->SetEnabled(false);
    post->GetTransform().SetPosition({-10, 0});
    Steps(1);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({-10, 0}), low);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({-10, 6}), nullptr);
}

// Content names of the physics fields: a loading visitor sets them by name.
class SetByName : public FieldVisitor {
public:
    std::string name;
    float value = 0;
    std::vector<std::string> seen;
    Mode GetMode() const override { return Mode::Load; }
    // Notes each name but writes only to the field asked for. The pointer holds one type at a
    // time, so at most one branch writes: an int takes the value cut to a whole number, and a bool
    // is true for anything but zero.
    void Primitive(const char* n, PrimitivePtr p) override {
        seen.emplace_back(n);
        if (name != n) return;
        if (auto* f = std::get_if<float*>(&p)) **f = value;
        if (auto* i = std::get_if<int*>(&p)) **i = static_cast<int>(value);
        if (auto* b = std::get_if<bool*>(&p)) **b = value != 0;
    }
    // Fields of the other kinds are only noted and keep their values.
    void List(const char* n, ListAccess&) override { seen.emplace_back(n); }
    void Record(const char* n, RecordAccess&) override { seen.emplace_back(n); }
    void Reference(const char* n, ReferenceAccess&) override { seen.emplace_back(n); }
    void Path(const char* n, PathAccess&) override { seen.emplace_back(n); }
    void Poly(const char* n, PolyAccess&) override { seen.emplace_back(n); }
};

TEST_F(Collider2DTest, TypesAreCreatedByNameAndLoadTheirFields) {
    for (const char* type : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D",
                             "PolygonCollider2D", "EdgeCollider2D", "HingeJoint2D"}) {
        // The component is made from its name alone, without a scene object, so creating and
        // visiting it must work before it is attached.
        auto c = ComponentRegistry::Create(type);
        ASSERT_NE(c, nullptr) << type;
        EXPECT_STREQ(c->TypeName(), type);
    }
    auto circle = ComponentRegistry::Create("CircleCollider2D");
    SetByName radius;
    radius.name = "radius";
    radius.value = 2.0f;
    circle->Visit(radius);
    EXPECT_FLOAT_EQ(static_cast<CircleCollider2D*>(circle.get())->Radius(), 2.0f);
    EXPECT_NE(std::find(radius.seen.begin(), radius.seen.end(), "isTrigger"), radius.seen.end());

    auto rb = ComponentRegistry::Create("Rigidbody2D");
    SetByName type;
    type.name = "bodyType";
    // Pins the stored number: 1 in content has to mean Kinematic, so reordering the enum would
    // change what existing data loads as.
    type.value = 1;
    rb->Visit(type);
    EXPECT_EQ(static_cast<Rigidbody2D*>(rb.get())->BodyType(), RigidbodyType2D::Kinematic);
}

}  // namespace

// Grows its object to the given scale when it enters a trigger: a scale set inside the step's
// notices, after the step wrote the body's placement to the transform.
class GrowInZone : public Component {
public:
    float scale = 1.0f;
    void OnTriggerEnter2D(Collider2D&) override { GetTransform().SetLocalScale({scale, scale}); }
};

// A body moved by the simulation at every step keeps its shapes between scale changes and
// rebuilds them for each one: set between frames, on its parent, or inside a notice.
TEST_F(Collider2DTest, AMovingBodysShapesTakeEveryNewScale) {
    auto* board = SceneObject::Create("Board");
    SceneObject* ball = Ball({0, 20}, 0.25f);
    ball->GetTransform().SetParent(&board->GetTransform());
    auto* circle = ball->GetComponent<Collider2D>();
    // Reads the bounds anew at each call; a radius of 0.25 at scale 1 gives 0.5.
    auto diameter = [&] { return circle->Bounds().Size().x; };
    Steps(3);
    EXPECT_NEAR(diameter(), 0.5f, 1e-4f);
    ball->GetTransform().SetLocalScale({2, 2});
    Steps(1);
    EXPECT_NEAR(diameter(), 1.0f, 1e-4f);
    Steps(2);
    EXPECT_NEAR(diameter(), 1.0f, 1e-4f) << "falling leaves the shape alone";
    // Only the parent changes here, yet the ball's world scale becomes 1.5 * 2 = 3 and its
    // diameter 3 * 0.5 = 1.5.
    board->GetTransform().SetLocalScale({1.5f, 1.5f});
    Steps(1);
    EXPECT_NEAR(diameter(), 1.5f, 1e-4f);

    // A zone just below: the ball grows in the notice of the step that brings it in.
    const float y = ball->GetTransform().Position().y;
    // The zone's top is at y - 1 and the ball's lowest point at y - 0.75, so the ball starts 0.25
    // clear of it and has to fall in during a step.
    Zone({0, y - 1.5f}, {4, 1});
    ball->AddComponent<GrowInZone>()->scale = 3.0f;
    int steps = 0;
    // Stops right after the step whose notice set the scale, so the next check sees the shape
    // before any further step. The limit keeps a missed zone from looping forever.
    while (ball->GetTransform().LocalScale().x != 3.0f && steps < 100) {
        Steps(1);
        ++steps;
    }
    ASSERT_LT(steps, 100) << "the ball never reached the zone";
    EXPECT_NEAR(diameter(), 1.5f, 1e-4f) << "the shape is rebuilt at the next step, not inside it";
    Steps(1);
    // The notice set the local scale to 3, so the diameter is 1.5 * 3 * 0.5 = 2.25.
    EXPECT_NEAR(diameter(), 2.25f, 1e-4f);
}

// A box under a body that moves every step follows each new place the box takes under it.
TEST_F(Collider2DTest, ChildShapesOfADrivenBodyFollowTheirNewPlaces) {
    auto* cart = SceneObject::Create("Cart");
    auto* rb = cart->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* plate = Box({0, 0}, {1, 1}, 0.0f, "Plate");
    plate->GetTransform().SetParent(&cart->GetTransform(), false);
    plate->GetTransform().SetLocalPosition({0, 5});
    auto* box = plate->GetComponent<Collider2D>();
    for (int i = 1; i <= 6; ++i) {
        rb->MovePosition({static_cast<float>(i), 0});
        // In the third round the plate changes its place in the same step that moves its body, so
        // both changes have to show at once: from then on it is found at y = 8 instead of 5.
        if (i == 3) plate->GetTransform().SetLocalPosition({0, 8});
        Steps(1);
        const float x = static_cast<float>(i), top = i >= 3 ? 8.0f : 5.0f;
        EXPECT_EQ(PhysicsWorld::OverlapPoint({x, top}), box) << i;
        EXPECT_NEAR(box->Bounds().Center().x, x, 1e-4f) << i;
        EXPECT_NEAR(box->Bounds().Center().y, top, 1e-4f) << i;
    }
}
