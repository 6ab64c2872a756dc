#include "game/gameplay/fluids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/load_visitor.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer_component.h"
#include "game/gameplay/basket.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using kelvane::Basket;
using kelvane::Fluids;

namespace {

constexpr Color kOld{0, 0, 1, 1};  // the fixture's _colorOld
constexpr Color kNew{1, 0, 0, 1};  // the fixture's _color

class FluidsTest : public gameplay_test::BoardTest {
protected:
    void ExpectShown(SceneObject* root, float t, Color color) {
        const engine::Transform& body = At(root, "Fluid").GetTransform();
        EXPECT_NEAR(body.LocalPosition().x, 0.0f, 1e-6f);
        EXPECT_NEAR(body.LocalPosition().y, 1.2f * t, 1e-5f);
        EXPECT_NEAR(body.LocalScale().x, 0.5f + 0.5f * t, 1e-5f) << "the curve's width";
        EXPECT_FLOAT_EQ(body.LocalScale().y, 1.0f);
        for (const char* path : {"Fluid", "Fluid/Surface"}) {
            auto* r = Get<engine::RendererComponent>(root, path);
            const Color c = r->GetPropertyColor("_Color");
            EXPECT_NEAR(c.r, color.r, 1e-5f) << path;
            EXPECT_NEAR(c.g, color.g, 1e-5f) << path;
            EXPECT_NEAR(c.b, color.b, 1e-5f) << path;
        }
    }
};

struct BlendCase {
    const char* name;
    float levelOld, level, blend;
    float shownLevel;  // expected fill level
    float colorBlend;  // expected colour blend
};

class FluidsBlendTest : public FluidsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(FluidsBlendTest, ShowsTheBlendOfLevelsAndColoursLimitedToTheirRange) {
    const BlendCase& c = GetParam();
    SceneObject* root = Spawn("fluid_board");
    auto* fluids = root->GetComponent<Fluids>();
    fluids->SetLevelOld(c.levelOld);
    fluids->SetLevel(c.level);
    fluids->SetBlend(c.blend);
    fluids->UpdateFluidState();
    ExpectShown(root, c.shownLevel, Color::Lerp(kOld, kNew, c.colorBlend));
}

INSTANTIATE_TEST_SUITE_P(
    Blends, FluidsBlendTest,
    ::testing::Values(BlendCase{"NoneShowsTheOldValues", 0.2f, 0.8f, 0.0f, 0.2f, 0.0f},
                      BlendCase{"FullShowsTheNewValues", 0.2f, 0.8f, 1.0f, 0.8f, 1.0f},
                      BlendCase{"Half", 0.2f, 0.8f, 0.5f, 0.5f, 0.5f},
                      BlendCase{"LevelTwoShowsAsFull", 0.2f, 2.0f, 1.0f, 1.0f, 1.0f},
                      BlendCase{"NegativeLevelShowsAsEmpty", -1.0f, 0.8f, 0.0f, 0.0f, 0.0f},
                      BlendCase{"BlendAboveOneIsLimited", 0.2f, 0.8f, 1.5f, 0.8f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FluidsTest, StartsWithoutBlendAndStaysIdleUntilPlayed) {
    SceneObject* board = Build("fluid_board");
    board->GetComponent<Fluids>()->SetBlend(0.7f);
    SceneObject* root = Play(board);
    auto* fluids = root->GetComponent<Fluids>();
    EXPECT_EQ(fluids->Blend(), 0.0f);
    ExpectShown(root, 0.2f, kOld);
    fluids->SetBlend(1.0f);
    Frames(10);
    ExpectShown(root, 0.2f, kOld);  // nothing follows the values before Play
}

// The basket paints both colours in the ball's colour, so the fluid shows it throughout
// the fill animation, which drives the blend and raises the splash.
TEST_F(FluidsTest, BasketEffectFillsInTheBallColourAndFinishesAfterOneSecond) {
    SceneObject* root = Spawn("fluid_board");
    auto* fluids = root->GetComponent<Fluids>();
    auto* splash = Get<engine::ParticleSystem>(root, "Splash");
    const Color ball{0.1f, 0.9f, 0.3f, 1};
    int finished = 0;
    double finishedAt = 0.0;
    const double playedAt = engine::Time::GetTime();
    root->GetComponent<Basket>()->PlayEffect(ball, [&] {
        ++finished;
        finishedAt = engine::Time::GetTime();
    });
    EXPECT_EQ(fluids->NewColor(), ball);
    EXPECT_EQ(fluids->OldColor(), ball);

    bool splashed = false;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        splashed = splashed || splash->ParticleCount() == 6;
        const float t = engine::mathf::Lerp(0.2f, 0.8f, fluids->Blend());
        ExpectShown(root, t, ball);
    }
    EXPECT_FLOAT_EQ(fluids->Blend(), 1.0f) << "the animation filled it";
    EXPECT_TRUE(splashed) << "the clip's Cut restarted the splash";
    ASSERT_EQ(finished, 1);
    EXPECT_GE(finishedAt - playedAt, 1.0 - 1e-6);
    EXPECT_LE(finishedAt - playedAt, 1.0 + kFrame + 1e-6);
}

TEST_F(FluidsTest, CutRestartsTheSplashFromItsFirstBurst) {
    SceneObject* root = Spawn("fluid_board");
    auto* splash = Get<engine::ParticleSystem>(root, "Splash");
    auto* fluids = root->GetComponent<Fluids>();
    fluids->Cut();
    Frames(1);
    EXPECT_EQ(splash->ParticleCount(), 6);
    Frames(10);
    fluids->Cut();  // while the first splash still plays
    EXPECT_EQ(splash->ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(splash->ParticleCount(), 6);
}

// The fluid leaves a body that already shows its values alone, so it must notice anything
// else that moved the body, and new values, while the levels stay the same.
TEST_F(FluidsTest, FollowingPutsBackABodyChangedByOthersAndShowsNewValues) {
    SceneObject* root = Spawn("fluid_board");
    auto* fluids = root->GetComponent<Fluids>();
    fluids->SetBlend(0.5f);
    fluids->Play(nullptr);
    Frames(60);  // the fill animation has ended: the values stay as they are
    const float blend = fluids->Blend();
    const float t = engine::mathf::Lerp(0.2f, 0.8f, blend);
    ExpectShown(root, t, Color::Lerp(kOld, kNew, blend));

    engine::Transform& body = At(root, "Fluid").GetTransform();
    body.SetLocalScale({3.0f, 2.0f});
    Frames(1);
    ExpectShown(root, t, Color::Lerp(kOld, kNew, blend));
    body.SetLocalPosition({0.25f, -1.0f});
    Frames(1);
    ExpectShown(root, t, Color::Lerp(kOld, kNew, blend));
    // -0 equals 0 as a number, but it is not what the fluid shows.
    body.SetLocalPosition({-0.0f, body.LocalPosition().y});
    Frames(1);
    EXPECT_FALSE(std::signbit(body.LocalPosition().x));
    // So is a colour set or cleared by others on one of its renderers.
    for (const char* path : {"Fluid", "Fluid/Surface"}) {
        auto* r = Get<engine::RendererComponent>(root, path);
        r->SetPropertyColor("_Color", Color::Black());
        Frames(1);
        ExpectShown(root, t, Color::Lerp(kOld, kNew, blend));
        r->ClearOverrides();
        Frames(1);
        ExpectShown(root, t, Color::Lerp(kOld, kNew, blend));
        EXPECT_TRUE(r->HasPropertyOverride("_Color")) << path;
    }

    fluids->SetLevelOld(0.4f);
    Frames(1);
    ExpectShown(root, engine::mathf::Lerp(0.4f, 0.8f, blend), Color::Lerp(kOld, kNew, blend));
    fluids->SetLevel(0.4f);
    Frames(1);
    ExpectShown(root, 0.4f, Color::Lerp(kOld, kNew, blend));

    // New colours (as the basket sets the ball's) are shown though the levels and the blend
    // stay the same.
    constexpr Color kGreen{0, 1, 0, 1};
    constexpr Color kWhite{1, 1, 1, 1};
    fluids->SetNewColor(kGreen);
    Frames(1);
    ExpectShown(root, 0.4f, Color::Lerp(kOld, kGreen, blend));
    fluids->SetOldColor(kWhite);
    Frames(1);
    ExpectShown(root, 0.4f, Color::Lerp(kWhite, kGreen, blend));
}

// The width comes from the curve as well as the level: a curve read into the fields (as
// content and tools do) is shown though the levels stay the same.
TEST_F(FluidsTest, ACurveReadIntoTheFieldsIsShownAtTheSameLevel) {
    SceneObject* root = Spawn("fluid_board");
    auto* fluids = root->GetComponent<Fluids>();
    fluids->UpdateFluidState();
    const engine::Transform& body = At(root, "Fluid").GetTransform();
    EXPECT_NEAR(body.LocalScale().x, 0.6f, 1e-5f);

    const auto fields = nlohmann::json::parse(
        R"({"_curve": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 2}]}})");
    engine::ContentError err;
    engine::LoadVisitor v(fields, nullptr, err, "Fluids");
    fluids->Visit(v);
    ASSERT_TRUE(v.Finish()) << err.Text();
    fluids->UpdateFluidState();
    EXPECT_FLOAT_EQ(body.LocalScale().x, 2.0f);
}

}  // namespace
