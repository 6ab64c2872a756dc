#include "engine/render/renderer_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/shape_renderer.h"

using namespace engine;

namespace {

class PropertyNames : public ::testing::TestWithParam<int> {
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

Color Numbered(int i) { return {0.01f * static_cast<float>(i), 0.5f, 0.25f, 1.0f}; }

// Names of one length that differ in a single character (first, middle, last) are
// different properties; setting one again replaces its colour and no other's.
TEST_P(PropertyNames, NamesDifferingInOneCharacterAreKeptApart) {
    const int n = GetParam();
    std::vector<std::string> names;
    names.emplace_back(static_cast<std::size_t>(n), 'q');
    for (int at : {0, n / 2, n - 1}) {
        std::string v = names[0];
        v[static_cast<std::size_t>(at)] = 'z';
        if (v != names[0] && std::find(names.begin(), names.end(), v) == names.end())
            names.push_back(v);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        renderer->SetPropertyColor(names[i], Numbered(static_cast<int>(i)));
    renderer->SetPropertyColor(names[0], Numbered(50));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(renderer->GetPropertyColor(names[i]), Numbered(i == 0 ? 50 : static_cast<int>(i)))
            << "length " << n << ", name " << names[i];
    std::string longer = names[0] + "q";
    EXPECT_FALSE(renderer->HasPropertyOverride(longer));
    renderer->SetPropertyColor(longer, Numbered(60));
    EXPECT_EQ(renderer->GetPropertyColor(names[0]), Numbered(50));
    EXPECT_EQ(renderer->GetPropertyColor(longer), Numbered(60));
}

// Around every length the search treats apart: 1-3, 4-7, 8-16 and longer.
INSTANTIATE_TEST_SUITE_P(Lengths, PropertyNames,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 24));

}  // namespace
