/*
 * Checks how a renderer keeps its per-property overrides, using a ShapeRenderer as the concrete
 * RendererComponent. One parameterised suite stores colours under near-identical names and reads
 * them back. The other applies a single action to a renderer that already holds overrides and
 * watches whether the static ColorOverrideChanges() count moves. Both build on a fixture that
 * resets the world, the statics and the clock around each test.
 */
#include "engine/render/renderer_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/shape_renderer.h"

using namespace engine;

namespace {

// The resets run before as well as after, so a test depends neither on what ran earlier nor leaves
// its own objects behind. The renderer is made after them, since it belongs to an object of the
// fresh world.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Statics::ResetAll();
        Time::Reset();
        renderer = SceneObject::Create("fx")->AddComponent<ShapeRenderer>();
    }
    void TearDown() override {
        World::Reset();
        Statics::ResetAll();
        Time::Reset();
    }
    ShapeRenderer* renderer = nullptr;
};

class PropertyNames : public RendererTest, public ::testing::WithParamInterface<int> {};

// Only red varies with i, so a colour read back tells which name it was stored under: 3 gives
// about 0.03 and 50 gives 0.5.
Color Numbered(int i) { return {0.01f * static_cast<float>(i), 0.5f, 0.25f, 1.0f}; }

// Names of one length that differ in a single character (first, middle, last) are
// different properties; setting one again replaces its colour and no other's.
TEST_P(PropertyNames, NamesDifferingInOneCharacterAreKeptApart) {
    const int n = GetParam();
    std::vector<std::string> names;
    names.emplace_back(static_cast<std::size_t>(n), 'q');
    // Short names make these positions coincide, so repeats are dropped: length 1 leaves "q" and
    // "z", length 2 leaves "qq", "zq" and "qz", and from length 3 on there are four names.
    for (int at : {0, n / 2, n - 1}) {
        std::string v = names[0];
        v[static_cast<std::size_t>(at)] = 'z';
        if (v != names[0] && std::find(names.begin(), names.end(), v) == names.end())
            names.push_back(v);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        renderer->SetPropertyColor(names[i], Numbered(static_cast<int>(i)));
    // Set again only once the other names are stored, so a lookup that stopped at the wrong entry
    // would change a neighbour's colour and show in the loop below.
    renderer->SetPropertyColor(names[0], Numbered(50));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(renderer->GetPropertyColor(names[i]), Numbered(i == 0 ? 50 : static_cast<int>(i)))
            << "length " << n << ", name " << names[i];
    // The old name is a prefix of this one. At lengths 3, 7 and 16 the extra character also moves
    // it into the next length group.
    std::string longer = names[0] + "q";
    EXPECT_FALSE(renderer->HasPropertyOverride(longer));
    renderer->SetPropertyColor(longer, Numbered(60));
    EXPECT_EQ(renderer->GetPropertyColor(names[0]), Numbered(50));
    EXPECT_EQ(renderer->GetPropertyColor(longer), Numbered(60));
}

// Around every length the search treats apart: 1-3, 4-7, 8-16 and longer.
INSTANTIATE_TEST_SUITE_P(Lengths, PropertyNames,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 24));

// One action on a renderer whose overrides are already set. The name becomes part of the test's
// name, so it holds letters only.
struct OverrideChange {
    const char* name;
    std::function<void(RendererComponent&)> act;
    bool counted;  // whether ColorOverrideChanges() moves
};

class ColorOverrideChanges : public RendererTest,
                             public ::testing::WithParamInterface<OverrideChange> {};

const std::string kLongName = "_AVeryLongOutlineColour";  // past the short-name search
const Color kHeld{0.25f, 0.5f, 0.75f, 1.0f};
// NaN is unequal to itself, so comparing with == would take every repeat of this colour for a
// change; comparing bits does not.
const Color kHeldNaN{std::nanf(""), 0.0f, 0.0f, 1.0f};

// Every change of what an override holds is counted, and a set that leaves the same bits is
// not: callers skip setting colours while the count stays.
TEST_P(ColorOverrideChanges, CountEveryChangeOfAColourOverrideAndNoOther) {
    renderer->SetPropertyColor("_Color", kHeld);
    renderer->SetPropertyColor(kLongName, kHeld);
    renderer->SetPropertyColor("_NaN", kHeldNaN);
    renderer->SetPropertyFloat("_Size", 2.0f);
    // Read after the setup, whose own sets move the count too. The count is shared by all
    // renderers, so only the difference matters, not its value.
    const std::uint64_t before = RendererComponent::ColorOverrideChanges();
    GetParam().act(*renderer);
    EXPECT_EQ(RendererComponent::ColorOverrideChanges() != before, GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColorOverrideChanges,
    ::testing::Values(
        OverrideChange{"SameColour", [](RendererComponent& r) { r.SetPropertyColor("_Color", kHeld); },
                       false},
        OverrideChange{"SameColourOfALongName",
                       [](RendererComponent& r) { r.SetPropertyColor(kLongName, kHeld); }, false},
        OverrideChange{"SameNaN", [](RendererComponent& r) { r.SetPropertyColor("_NaN", kHeldNaN); },
                       false},
        OverrideChange{"AFloatOverride",
                       [](RendererComponent& r) { r.SetPropertyFloat("_Size", 3.0f); }, false},
        OverrideChange{"OtherColour",
                       [](RendererComponent& r) { r.SetPropertyColor("_Color", Color::Black()); },
                       true},
        OverrideChange{"OtherColourOfALongName",
                       [](RendererComponent& r) { r.SetPropertyColor(kLongName, Color::Black()); },
                       true},
        OverrideChange{"NegativeZero",
                       [](RendererComponent& r) {
                           // The two zeros compare equal as floats but differ in the sign bit.
                           // Replacing the NaN already moves the count, so the step from -0 to 0
                           // needs its own check here.
                           r.SetPropertyColor("_NaN", {-0.0f, 0.0f, 0.0f, 1.0f});
                           const std::uint64_t n = RendererComponent::ColorOverrideChanges();
                           r.SetPropertyColor("_NaN", {0.0f, 0.0f, 0.0f, 1.0f});
                           EXPECT_NE(RendererComponent::ColorOverrideChanges(), n);
                       },
                       true},
        OverrideChange{"NewName",
                       [](RendererComponent& r) { r.SetPropertyColor("_Tint", kHeld); }, true},
        OverrideChange{"Cleared", [](RendererComponent& r) { r.ClearOverrides(); }, true},
        OverrideChange{"SetAfterClearing",
                       [](RendererComponent& r) {
                           r.ClearOverrides();
                           // Taken after the clear, which counts by itself; otherwise the set that
                           // follows could go uncounted unnoticed.
                           const std::uint64_t n = RendererComponent::ColorOverrideChanges();
                           r.SetPropertyColor("_Color", kHeld);  // the value it held before
                           EXPECT_NE(RendererComponent::ColorOverrideChanges(), n);
                           EXPECT_EQ(r.GetPropertyColor("_Color"), kHeld);
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
