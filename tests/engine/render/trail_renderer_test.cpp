#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;
using kelvane_test::kRed;

namespace {

class Trail : public kelvane_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        obj = SceneObject::Create("ball");
        trail = obj->AddComponent<TrailRenderer>();
        trail->SetTime(1.0f);
        trail->SetMinVertexDistance(0.1f);
        trail->SetStartWidth(0.5f);
        trail->SetEndWidth(0.5f);
        trail->SetStartColor(kRed);
        trail->SetEndColor(kRed);
    }
    void MoveBy(Vector2 d) { obj->GetTransform().SetPosition(obj->GetTransform().Position() + d); }
    SceneObject* obj = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trail, StartsEmptyGrowsWithMovementAndClears) {
    EXPECT_EQ(trail->PositionCount(), 0);
    Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    Frame();
    EXPECT_EQ(trail->PositionCount(), 1);  // standing still adds nothing
    for (int i = 0; i < 4; ++i) {
        MoveBy({0.5f, 0});
        Frame();
    }
    EXPECT_EQ(trail->PositionCount(), 5);
    EXPECT_EQ(trail->GetPosition(4), (Vector2{2.0f, 0}));
    MoveBy({0.05f, 0});  // closer than the minimum distance
    Frame();
    EXPECT_EQ(trail->PositionCount(), 5);
    EXPECT_EQ(PixelAt({1.0f, 0}), C32(kRed));
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(Trail, PointsExpireAfterTheirTime) {
    obj->GetTransform().SetPosition({-3, 0});
    for (int i = 0; i < 10; ++i) {  // 0.1 s apart
        Frame(0.1f);
        MoveBy({0.5f, 0});
    }
    trail->SetEmitting(false);
    EXPECT_EQ(trail->PositionCount(), 10);
    Frame(0.25f);  // the oldest now 1.15 s old, the next 1.05 s: both expire
    EXPECT_EQ(trail->PositionCount(), 8);
    EXPECT_EQ(trail->GetPosition(0), (Vector2{-2.0f, 0}));
    Frame(1.0f);
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(PixelAt({-1.0f, 0}), C32(kBackground));
}

TEST_F(Trail, DisabledTrailRecordsNothing) {
    trail->SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
        MoveBy({1, 0});
        Frame();
    }
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->SetEnabled(true);
    Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), (Vector2{3, 0}));
}

TEST_F(Trail, DrawsTheGradientTintedByTheColorOverride) {
    trail->SetStartColor(Color::White());
    trail->SetEndColor(Color::White());
    trail->SetPropertyColor("_Color", kelvane_test::kGreen);
    obj->GetTransform().SetPosition({-2, 0});
    Frame();
    obj->GetTransform().SetPosition({2, 0});
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kelvane_test::kGreen));
    EXPECT_EQ(PixelAt({0, 1}), C32(kBackground));
}

// A trail moving for a long time keeps exactly its live points, oldest first, while the
// expired ones go a few at a time; out-of-range indices throw.
TEST_F(Trail, ALongTrailKeepsItsLivePointsInOrder) {
    trail->SetTime(0.45f);  // points 0, 0.1, ... 0.4 s old live
    obj->GetTransform().SetPosition({-3, 0});
    for (int k = 0; k < 40; ++k) {
        Frame(0.1f);
        const int live = std::min(k + 1, 5);
        ASSERT_EQ(trail->PositionCount(), live) << "frame " << k;
        EXPECT_EQ(trail->GetPosition(0), (Vector2{-3.0f + 0.5f * static_cast<float>(k + 1 - live), 0}));
        EXPECT_EQ(trail->GetPosition(live - 1), (Vector2{-3.0f + 0.5f * static_cast<float>(k), 0}));
        MoveBy({0.5f, 0});
    }
    EXPECT_THROW(trail->GetPosition(5), std::out_of_range);
    EXPECT_THROW(trail->GetPosition(-1), std::out_of_range);
    trail->SetEmitting(false);
    Frame(0.3f);  // the three oldest expire
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->GetPosition(0), (Vector2{16.0f, 0}));
}

// A trail of many points keeps every one in order as its list grows, and after some
// expire.
TEST_F(Trail, ATrailOfManyPointsKeepsThemAllInOrder) {
    trail->SetTime(100.0f);
    obj->GetTransform().SetPosition({-3, 0});
    auto expect = [&](int first, int count) {
        ASSERT_EQ(trail->PositionCount(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(trail->GetPosition(i), (Vector2{-3.0f + 0.5f * static_cast<float>(first + i), 0}))
                << i;
    };
    for (int k = 0; k < 70; ++k) {
        Frame(0.1f);
        MoveBy({0.5f, 0});
    }
    expect(0, 70);
    trail->SetTime(4.05f);  // from now on the points up to 4 s old live: the last 41
    for (int k = 70; k < 140; ++k) {
        Frame(0.1f);
        MoveBy({0.5f, 0});
    }
    expect(99, 41);
}

}  // namespace
