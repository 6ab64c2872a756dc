/*
 * Checks when a basket reports an object that entered it, the vibration that follows a report, and
 * the fluid effect that is played on request. The fixture places the shipped basket at the origin
 * and logs each report with its frame and time; the tests then move bodies in and out and compare
 * the log with the time spent inside. The effect is tested twice, once against a probe that only
 * records what it is asked and once with the basket's own fluid.
 */
#include "game/gameplay/basket.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/haptics.h"
#include "engine/render/renderer_component.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/i_fluid_effect.h"
#include "pieces_fixture.h"

using engine::EHapticPattern;
using engine::Vector2;
using kelvane::Basket;
using kelvane::BallObject;
using kelvane::Saves;
using pieces_test::kFrame;
using pieces_test::PiecesTest;

namespace {

/// Notes the frame at which its object first entered a trigger.
class EntryClock : public engine::Component {
public:
    // Stays at -1 until the first entry; later entries do not overwrite it, so a ball that bounces
    // out and back keeps its first frame.
    std::int64_t enteredAt = -1;
    void OnTriggerEnter2D(engine::Collider2D&) override {
        if (enteredAt < 0) enteredAt = engine::Time::FrameCount();
    }
};

/// A fluid effect that keeps what the basket asked of it.
class FluidProbe : public engine::Component, public kelvane::IFluidEffect {
public:
    engine::Color OldColor() const override { return oldColor; }
    void SetOldColor(engine::Color c) override { oldColor = c; }
    engine::Color NewColor() const override { return newColor; }
    void SetNewColor(engine::Color c) override { newColor = c; }
    // Holds the callback instead of calling it, which lets a test choose the moment the effect
    // ends.
    void Play(std::function<void()> onFinished) override {
        ++plays;
        finished = std::move(onFinished);
    }
    engine::Color oldColor = engine::Color::Black(), newColor = engine::Color::Black();
    int plays = 0;
    std::function<void()> finished;
};

class BasketTest : public PiecesTest {
protected:
    void SetUp() override {
        PiecesTest::SetUp();
        basket = Place("templates/gameplay/basket", {0.0f, 0.0f})->GetComponent<Basket>();
        ASSERT_NE(basket, nullptr);
        // The three lists grow together, so the same index in each describes the same report.
        basket->OnGetIntoBasket.Subscribe([this](engine::SceneObject& o) {
            reports.push_back(&o);
            reportedAt.push_back(engine::Time::FrameCount());
            reportTimes.push_back(engine::Time::GetTime());
        });
    }
    /// A body without gravity, moved in and out of the basket from code.
    engine::SceneObject* Probe(Vector2 at) {
        auto* o = engine::SceneObject::Create("Probe");
        o->GetTransform().SetPosition(at);
        // Without gravity the probe stays where a test puts it, so the time inside depends only on
        // the moves made in code.
        o->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        return o;
    }

    Basket* basket = nullptr;
    std::vector<engine::SceneObject*> reports;
    std::vector<std::int64_t> reportedAt;
    std::vector<double> reportTimes;
};

TEST_F(BasketTest, ABallThatRestsInsideIsReportedWhenTheFrameTimesSinceEntryReachTheStayTime) {
    BallObject* ball = SpawnBall({0.0f, 1.2f});
    auto* clock = ball->Owner().AddComponent<EntryClock>();
    ball->SetActive(true);
    Frames(200);
    // Guards the subtraction below: with no entry the clock would still hold -1.
    ASSERT_GE(clock->enteredAt, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], &ball->Owner());
    // 1 s is 64 frames of 1/64 s after the frame of entry.
    EXPECT_EQ(reportedAt[0] - clock->enteredAt, 64);
    EXPECT_NEAR(ball->Pos().y, 0.15f, 0.02f);  // it rests on the bottom
}

struct StayCase {
    float seconds;  // time inside before leaving
    bool reported;
};

class BasketStay : public BasketTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(BasketStay, OnlyABodyThatStaysLongEnoughIsReported) {
    // Starts well above the basket and runs two frames there, so the move that follows is a real
    // entry with a known start.
    engine::SceneObject* probe = Probe({0.0f, 3.0f});
    Frames(2);
    probe->GetTransform().SetPosition({0.0f, 0.25f});
    Seconds(GetParam().seconds);
    probe->GetTransform().SetPosition({0.0f, 3.0f});
    // Waits longer than the stay time after leaving, so a timer that wrongly kept running would
    // show up as a report.
    Seconds(2.0);
    EXPECT_EQ(reports.size(), GetParam().reported ? 1u : 0u);
}

// The cases lie on both sides of the 1 s stay time: 0.9 s is about 58 frames of the 64 needed,
// 1.25 s is 80. The 3 s case also shows that one long stay gives one report, not one per second.
INSTANTIATE_TEST_SUITE_P(Durations, BasketStay,
                         ::testing::Values(StayCase{0.5f, false}, StayCase{0.9f, false},
                                           StayCase{1.25f, true}, StayCase{3.0f, true}));

// Leaving ends a stay, and coming back starts a new one that is timed and reported by itself. The
// two stays of 1.5 s each pass the 1 s mark once, hence two reports.
TEST_F(BasketTest, ASecondStayIsReportedAgain) {
    engine::SceneObject* probe = Probe({0.0f, 0.25f});
    Seconds(1.5);
    probe->GetTransform().SetPosition({0.0f, 3.0f});
    Seconds(0.5);
    probe->GetTransform().SetPosition({0.0f, 0.25f});
    Seconds(1.5);
    EXPECT_EQ(reports.size(), 2u);
}

struct VibrationCase {
    int setting;
    bool pattern;
};

class BasketVibration : public BasketTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(BasketVibration, PlaysSixMediumThenFourLightImpactsOnlyWithVibrationOn) {
    Saves::VibrationSetting().SetValue(GetParam().setting);
    Probe({0.0f, 0.25f});
    // Just past the 1 s stay time, so the report has been made; the 2 s that follow leave room for
    // the whole pattern to play out.
    Seconds(1.1);
    ASSERT_EQ(reports.size(), 1u);
    Seconds(2.0);

    const auto& played = haptics->Played();
    if (!GetParam().pattern) {
        EXPECT_TRUE(played.empty());
        return;
    }
    ASSERT_EQ(played.size(), 10u);
    double previous = reportTimes[0];  // the pattern starts in the frame of the report
    for (std::size_t i = 0; i < played.size(); ++i) {
        const bool medium = i < 6;
        EXPECT_EQ(played[i].pattern, medium ? EHapticPattern::MediumImpact : EHapticPattern::LightImpact) << i;
        const double spacing = medium ? Basket::MediumImpactSpacing : Basket::LightImpactSpacing;
        {
            // An impact can only fall on a frame, so it may come up to one frame after its spacing
            // has passed, but not before; the 1e-6 absorbs rounding. Each gap is measured from the
            // actual time of the impact before, so this lateness does not add up over the ten. The
            // first impact is itself one medium spacing after the report, and the first light one
            // (i = 6) already uses the light spacing.
            EXPECT_GE(played[i].gameTime - previous, spacing - 1e-6) << i;
            EXPECT_LT(played[i].gameTime - previous, spacing + kFrame) << i;
        }
        previous = played[i].gameTime;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, BasketVibration,
                         ::testing::Values(VibrationCase{0, false}, VibrationCase{1, true},
                                           VibrationCase{2, true}));

TEST_F(BasketTest, EffectTakesTheBallColourAndPassesTheFinishedCallback) {
    // The basket works with this probe through the IFluidEffect interface, found on its own
    // object.
    auto* fluid = engine::SceneObject::Create("Basket2")->AddComponent<FluidProbe>();
    auto* withProbe = fluid->Owner().AddComponent<Basket>();
    const engine::Color ballColor{0.2f, 0.4f, 0.9f, 1.0f};
    int finished = 0;
    withProbe->PlayEffect(ballColor, [&] { ++finished; });
    EXPECT_EQ(fluid->plays, 1);
    EXPECT_EQ(fluid->newColor, ballColor);
    // Both colours of the probe start black, so finding the ball colour in each proves that each
    // was set.
    EXPECT_EQ(fluid->oldColor, ballColor);
    ASSERT_TRUE(fluid->finished);
    // The basket hands the callback on and does not call it itself; it runs only when the effect
    // says it has finished.
    EXPECT_EQ(finished, 0);
    fluid->finished();
    EXPECT_EQ(finished, 1);

    // Without a fluid effect nothing happens and nothing calls back.
    auto* bare = engine::SceneObject::Create("Basket3")->AddComponent<Basket>();
    EXPECT_EQ(bare->Fluids(), nullptr);
    bare->PlayEffect(ballColor, [&] { ++finished; });
    Seconds(2.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(BasketTest, ShippedBasketFillsInTheBallColourAndCallsBackAfterOneSecond) {
    ASSERT_NE(basket->Fluids(), nullptr);
    auto* body = basket->Owner().GetTransform().Find("FluidArea/Fluid");
    ASSERT_NE(body, nullptr);
    auto* shape = body->Owner().GetComponent<engine::RendererComponent>();
    Frames(2);
    EXPECT_EQ(shape->MaterialColor().a, 0.0f);  // no fluid before the ball is in

    const engine::Color ballColor{0.9f, 0.3f, 0.1f, 1.0f};
    int finished = 0;
    basket->PlayEffect(ballColor, [&] { ++finished; });
    // The callback is due at 1 s, so it is bracketed: not yet called at 0.95 s, called by 1.05 s.
    // The fluid must have reached the full ball colour before the end.
    Seconds(0.95);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(shape->MaterialColor(), ballColor);
    Seconds(0.1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
