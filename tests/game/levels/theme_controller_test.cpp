/*
 * Checks how the theme controller draws a backdrop and a colour, shows them, stores them in the
 * profile and restores them from there. Each test instantiates a controller in the Place scene,
 * then either has it draw or writes a saved theme into the profile first. Results are read back
 * from the controller's current indices, the tint of the shown theme and the stored theme data.
 * Draws are random, so the tests check rules that hold for any draw, or repeat draws until the
 * outcomes have shown up.
 */
#include "game/levels/theme_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/core/random.h"
#include "engine/render/renderer_component.h"
#include "game/foundation/theme_data.h"
#include "game/levels/theme_item.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

using kelvane::ThemeController;
using kelvane::ThemeData;

// The fixture lists: backdrops A, B, C and red, green, blue, yellow; bonus backdrops A, B,
// C and magenta, cyan, white, grey. The twins controller has backdrops A, B and the colours
// red, red, blue.
class Themes : public LevelsTest {
protected:
    // The scene is loaded first because the controller is instantiated into it and the tests go on
    // to use the profile that starts with it.
    ThemeController* Make(const std::string& name = "controller") {
        LoadScene("Place");
        return engine::Instantiate(
            engine::ResourceStore::LoadComponent<ThemeController>("templates/themes/" + name));
    }
    static engine::Color Tint(const ThemeController& c) {
        return c.CurrentTheme()->GetComponent<engine::RendererComponent>()->GetColor();
    }
};

TEST_F(Themes, TwoDrawsInARowNeverRepeatTheBackdropOrTheColour) {
    ThemeController* themes = Make();
    std::set<int> backdrops, colours;
    for (int i = 0; i < 60; ++i) {
        const int lastTheme = themes->CurThemeIndex();
        const int lastColour = themes->CurColorIndex();
        // Draws 3, 10, 17 and so on up to 59 come from the bonus lists, so the indices must also
        // differ when the draw switches between the two kinds.
        themes->CreateRandomTheme(i % 7 == 3);
        EXPECT_NE(themes->CurThemeIndex(), lastTheme);
        EXPECT_NE(themes->CurColorIndex(), lastColour);
        backdrops.insert(themes->CurThemeIndex());
        colours.insert(themes->CurColorIndex());
        Frames(1);
    }
    // Both kinds have three backdrops and four colours, so the sets fill to the same sizes
    // whichever list an index came from.
    EXPECT_EQ(backdrops.size(), 3u);
    EXPECT_EQ(colours.size(), 4u);
    // Sixty draws leave a single theme item in the world, so each new theme replaces the one
    // before.
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<kelvane::ThemeItem>().size(), 1u);
}

TEST_F(Themes, ADrawIsShownTintedUnderTheControllerAndStored) {
    ThemeController* themes = Make();
    EXPECT_FALSE(themes->SavedThemeExists());
    themes->CreateRandomTheme(true);
    ASSERT_NE(themes->CurrentTheme(), nullptr);
    EXPECT_EQ(themes->CurrentTheme()->GetTransform().Parent(), &themes->GetTransform());
    // A result of 0 from rfind with start 0 means that the name begins with "Bonus".
    EXPECT_EQ(themes->CurrentTheme()->Owner().Name().rfind("Bonus", 0), 0u);
    const ThemeData stored = Profile().ThemeData();
    // The order is colour index, backdrop index, bonus flag; mixing up the first two would still
    // compile.
    EXPECT_EQ(stored, ThemeData(themes->CurColorIndex(), themes->CurThemeIndex(), true));
    EXPECT_TRUE(themes->SavedThemeExists());
    const engine::Color bonusColours[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
    // The table above holds the first three bonus colours; a draw of index 3 skips the tint check.
    if (stored.ThemeColorIndex() < 3) {
        EXPECT_EQ(Tint(*themes), bonusColours[stored.ThemeColorIndex()]);
    }
}

struct SavedCase {
    ThemeData saved;
    const char* backdrop;
    engine::Color color;
};

class SavedTheme : public Themes, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedTheme, IsShownFromTheListsItWasDrawnFrom) {
    const SavedCase& c = GetParam();
    ThemeController* themes = Make();
    Profile().SetThemeData(c.saved);
    ASSERT_TRUE(themes->SavedThemeExists());
    themes->LoadLastSavedTheme();
    ASSERT_NE(themes->CurrentTheme(), nullptr);
    EXPECT_EQ(themes->CurrentTheme()->Owner().Name(), c.backdrop);
    EXPECT_EQ(Tint(*themes), c.color);
    // Restoring a saved theme is not a draw, so both current indices read -1 afterwards.
    EXPECT_EQ(themes->CurThemeIndex(), -1);
    EXPECT_EQ(themes->CurColorIndex(), -1);
}

// The first case reads as colour 2 and backdrop 1 of the normal lists, which gives blue on
// BackdropB. The same numbers with the bonus flag would point into the bonus lists.
INSTANTIATE_TEST_SUITE_P(
    Levels, SavedTheme,
    ::testing::Values(SavedCase{ThemeData(2, 1, false), "BackdropB", {0, 0, 1, 1}},
                      SavedCase{ThemeData(1, 2, true), "BonusC", {0, 1, 1, 1}},
                      SavedCase{ThemeData(0, 0, true), "BonusA", {1, 0, 1, 1}}));

TEST_F(Themes, OnlyBothIndicesMakeASavedTheme) {
    ThemeController* themes = Make();
    Profile().SetThemeData(ThemeData(2, -1, false));
    EXPECT_FALSE(themes->SavedThemeExists());
    Profile().SetThemeData(ThemeData(-1, 2, false));
    EXPECT_FALSE(themes->SavedThemeExists());
    Profile().SetThemeData(ThemeData(0, 0, false));
    EXPECT_TRUE(themes->SavedThemeExists());
}

TEST_F(Themes, ASavedThemeOutsideTheListsIsReplacedByADraw) {
    ThemeController* themes = Make();
    // Colour 9 lies outside the four colours while backdrop 1 is valid: one bad index is enough
    // for a new draw.
    Profile().SetThemeData(ThemeData(9, 1, false));
    themes->LoadLastSavedTheme();
    ASSERT_NE(themes->CurrentTheme(), nullptr);
    EXPECT_GE(themes->CurColorIndex(), 0);
    EXPECT_LT(themes->CurColorIndex(), 4);
    // The replacement is written to the profile, so the invalid theme does not come back at the
    // next load.
    EXPECT_EQ(Profile().ThemeData().ThemeColorIndex(), themes->CurColorIndex());
}

TEST_F(Themes, EqualColoursRecordTheFirstPosition) {
    ThemeController* themes = Make("controller_twins");
    std::set<int> recorded;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        themes->CreateRandomTheme(false);
        recorded.insert(themes->CurColorIndex());
        Frames(1);
    }
    // The twins' colours are red, red, blue. Drawing the second red records position 0, the first
    // equal colour, so 1 never appears; 40 seeds are enough to meet both red and blue.
    EXPECT_EQ(recorded, (std::set<int>{0, 2}));
}

}  // namespace
}  // namespace levelstest
