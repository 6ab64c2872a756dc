/*
 * Runs a board whose clip animates an ImpulseFX and checks after every frame that the size and
 * additive colour have reached both child renderers. Values set through the setters after that
 * must show on the renderers one frame later.
 */
#include "game/gameplay/impulse_fx.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/renderer_component.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::Color;
using engine::SceneObject;
using kelvane::ImpulseFX;

namespace {

using ImpulseFXTest = gameplay_test::BoardTest;

TEST_F(ImpulseFXTest, WritesItsAnimatedValuesToEveryRendererEachFrame) {
    SceneObject* root = Spawn("fx_board");
    auto* fx = Get<ImpulseFX>(root, "Impulse");
    const Color additive{0.2f, 0.1f, 0.0f, 0.0f};
    for (int f = 1; f <= 75; ++f) {
        Frames(1);
        // The clip scales the size from 1 to 3 over 1 s; this frame's value is written.
        const float scale = 1.0f + 2.0f * std::min(f * kFrame, 1.0f);
        ASSERT_NEAR(fx->SizeScale(), scale, 1e-4f) << "frame " << f;
        for (const char* path : {"Impulse/Glow", "Impulse/Ring"}) {
            auto* r = Get<engine::RendererComponent>(root, path);
            // The written size is the base size of 0.5 times the animated scale: half a second
            // into the clip the scale is 2, so _Size must be 1.
            ASSERT_NEAR(r->GetPropertyFloat("_Size"), 0.5f * scale, 1e-4f) << path;
            ASSERT_EQ(r->GetPropertyColor("_ColorAdditive"), additive) << path;
            ASSERT_FALSE(r->HasPropertyOverride("_Color")) << "the base colour is left alone";
        }
    }
    fx->SetColorAdditive({1, 1, 1, 1});
    fx->SetSize(2.0f);
    // The setters are followed by a frame because the values are written to the renderers once per
    // frame.
    Frames(1);
    EXPECT_NEAR(Get<engine::RendererComponent>(root, "Impulse/Ring")->GetPropertyFloat("_Size"), 6.0f, 1e-4f)
        << "2 at the held scale of 3";
    EXPECT_EQ(Get<engine::RendererComponent>(root, "Impulse/Glow")->GetPropertyColor("_ColorAdditive"),
              Color::White());
}

}  // namespace
