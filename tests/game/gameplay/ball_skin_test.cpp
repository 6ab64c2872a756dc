/*
 * Checks that a ball's skin keeps in step with the selected store item in Saves. The first two
 * tests change the selection while balls are on the board and look at the skin's id, its child
 * object and the ball colour with no frame run in between. The parameterized test goes the other
 * way: it plants a saved id first, then places a skin and checks which id is shown and written
 * back.
 */
#include "game/gameplay/ball_skin.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/prefs_store.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/store/skin_item_settings.h"
#include "pieces_fixture.h"

using kelvane::BallObject;
using kelvane::BallSkin;
using kelvane::Saves;
using pieces_test::PiecesTest;

namespace {

/// The look shown under a skin: its one child that is not on its way out.
engine::SceneObject* Look(const BallSkin& skin) {
    // Destruction is deferred, so just after a change the outgoing look is still a child and has
    // to be skipped. Null comes back both for no live look and for more than one, so a leftover
    // look fails the caller's null check too.
    engine::SceneObject* look = nullptr;
    int live = 0;
    for (engine::Transform* t : skin.GetTransform().Children())
        if (!t->Owner().IsDestroying()) look = &t->Owner(), ++live;
    return live == 1 ? look : nullptr;
}

using SkinTest = PiecesTest;

TEST_F(SkinTest, EveryBallFollowsTheSelectionAtOnce) {
    Saves::SelectedStoreItem().SetValue("skin_classic");
    BallObject* a = SpawnBall({-1.0f, 0.0f});
    BallObject* b = SpawnBall({1.0f, 0.0f});
    b->PlayDestroyEffect();  // a hidden skin follows too

    Saves::SelectedStoreItem().SetValue("skin_stripes");
    for (BallObject* ball : {a, b}) {
        ASSERT_NE(ball->Skin()->CurrentSkin(), nullptr);
        EXPECT_EQ(ball->Skin()->CurrentSkin()->Id(), "skin_stripes");
        engine::SceneObject* look = Look(*ball->Skin());
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Name(), "SkinStripes");
        // The new look must sit unshifted and unscaled under the skin, whatever offset its
        // template was authored with.
        EXPECT_EQ(look->GetTransform().LocalPosition(), (engine::Vector2{}));
        EXPECT_EQ(look->GetTransform().LocalScale(), (engine::Vector2{1.0f, 1.0f}));
        EXPECT_EQ(ball->BallColor(), ball->Skin()->CurrentSkin()->Color());
    }
    // Looks replaced above are only marked for destruction; a frame has to pass before the child
    // count drops to 1.
    Frames(1);
    EXPECT_EQ(a->Skin()->GetTransform().ChildCount(), 1);  // the old look is gone

    // A destroyed ball no longer listens.
    engine::SceneObject::Destroy(&a->Owner());
    Frames(1);
    // Ball a is gone by now, so a subscription it had left behind would be called here on a dead
    // object.
    Saves::SelectedStoreItem().SetValue("skin_eyes");
    EXPECT_EQ(b->Skin()->CurrentSkin()->Id(), "skin_eyes");
}

TEST_F(SkinTest, SkinColoursDifferAcrossTheCatalogue) {
    BallObject* ball = SpawnBall({});
    Saves::SelectedStoreItem().SetValue("skin_classic");
    const engine::Color red = ball->BallColor();
    Saves::SelectedStoreItem().SetValue("skin_rings");
    EXPECT_NE(ball->BallColor(), red);
}

struct SelectionCase {
    const char* saved;
    const char* shown;
};

class SkinSelection : public PiecesTest, public ::testing::WithParamInterface<SelectionCase> {};

// In the fixture catalogue the first skin is locked, the second is the first unlocked one
// and the third is unlocked too.
TEST_P(SkinSelection, AnUnknownSavedIdBecomesTheFirstUnlockedSkin) {
    const SelectionCase& c = GetParam();
    pieces_test::MixedContent content;
    // Written under the raw preference key rather than through SetValue, and before the counter
    // below subscribes, so the counter sees only what the skin itself changes.
    engine::PrefsStore::SetString("SelectedStoreItem", c.saved);
    int changes = 0;
    Saves::SelectedStoreItem().OnChanged.Subscribe([&](const std::string&) { ++changes; });

    auto* skin = Place("templates/test/locked_first_skin")->GetComponent<BallSkin>();
    ASSERT_NE(skin->CurrentSkin(), nullptr);
    EXPECT_EQ(skin->CurrentSkin()->Id(), c.shown);
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), c.shown);
    EXPECT_EQ(engine::PrefsStore::GetString("SelectedStoreItem"), c.shown);
    // A valid saved id must not be announced again: "skin_star" gives 0 changes, while "skin_gone"
    // is replaced by "skin_classic" and gives 1.
    EXPECT_EQ(changes, std::string(c.saved) == c.shown ? 0 : 1);
    ASSERT_NE(Look(*skin), nullptr);
    EXPECT_EQ(Look(*skin)->Name(), skin->CurrentSkin()->Id() == "skin_star" ? "SkinStar"
                                   : skin->CurrentSkin()->Id() == "skin_classic" ? "SkinClassic"
                                                                               : "SkinRings");
}

// "SKIN_STAR" falls back although "skin_star" exists, so ids are matched with case.
INSTANTIATE_TEST_SUITE_P(Saved, SkinSelection,
                         ::testing::Values(SelectionCase{"", "skin_classic"},
                                           SelectionCase{"skin_gone", "skin_classic"},
                                           SelectionCase{"SKIN_STAR", "skin_classic"},
                                           SelectionCase{"skin_star", "skin_star"},
                                           SelectionCase{"skin_mint", "skin_mint"}));

}  // namespace
