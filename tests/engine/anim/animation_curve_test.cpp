/*
 * Evaluates animation curves at chosen times and compares the results with values worked out by
 * hand. Small builders make the curves for a table of cases, and one parameterised test evaluates
 * each row and reports it under the row's name. Separate tests measure the slopes at both ends,
 * check how AddKey orders and replaces keys, and load a curve whose keys are listed backwards.
 */
#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include "tests/engine/anim/json_record_reader.h"

using engine::AnimationCurve;
using engine::EInterpolation;
using engine::EWrapMode;
using engine::Keyframe;

namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, GivesExpectedValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

AnimationCurve Steps() {
    AnimationCurve c;
    // A constant key holds its value until the next key's time and changes exactly there: 0.999
    // still gives 1, and 1.0 gives 5.
    c.AddKey({0.0f, 1.0f, 0.0f, 0.0f, EInterpolation::Constant});
    c.AddKey({1.0f, 5.0f, 0.0f, 0.0f, EInterpolation::Constant});
    c.AddKey({2.0f, 3.0f, 0.0f, 0.0f, EInterpolation::Constant});
    return c;
}

// Slopes of 2 leaving (0, 0) and arriving at (1, 1): the Hermite basis at s = 0.25 gives
// 2·0.140625 + 0.15625 − 2·0.046875.
AnimationCurve Steep() {
    AnimationCurve c;
    // The third number is the slope arriving at the key and the fourth the slope leaving it, so
    // only the first key's fourth and the second key's third shape this segment.
    c.AddKey({0.0f, 0.0f, 0.0f, 2.0f});
    c.AddKey({1.0f, 1.0f, 2.0f, 0.0f});
    return c;
}

// The same keys drawn as a straight line: tangents are ignored.
AnimationCurve SteepButLinear() {
    AnimationCurve c = Steep();
    // Only the first key changes, as the key that starts a segment decides how it is drawn.
    c.keys[0].interpolation = EInterpolation::Linear;
    return c;
}

AnimationCurve Wrapped(EWrapMode mode) {
    // Value equals time over one second, so results read as the wrapped time: 1.25 becomes 0.25
    // when looping and 0.75 when bouncing back.
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    c.preWrapMode = mode;
    c.postWrapMode = mode;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveEvaluation,
    ::testing::Values(
        CurveCase{"linear midpoint", AnimationCurve::Linear(0, 0, 2, 10), 1.0f, 5.0f},
        CurveCase{"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        CurveCase{"linear descending", AnimationCurve::Linear(1, 4, 3, 0), 2.5f, 1.0f},
        CurveCase{"linear clamps before", AnimationCurve::Linear(0, 0, 2, 10), -1.0f, 0.0f},
        CurveCase{"linear clamps after", AnimationCurve::Linear(0, 0, 2, 10), 7.0f, 10.0f},
        CurveCase{"constant holds first", Steps(), 0.999f, 1.0f},
        CurveCase{"constant jumps at key", Steps(), 1.0f, 5.0f},
        CurveCase{"constant holds second", Steps(), 1.5f, 5.0f},
        CurveCase{"constant last key", Steps(), 2.0f, 3.0f},
        CurveCase{"ease midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease is smoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"tangents shape hermite", Steep(), 0.25f, 0.34375f},
        CurveCase{"linear mode ignores tangents", SteepButLinear(), 0.25f, 0.25f},
        CurveCase{"loop after", Wrapped(EWrapMode::Loop), 1.25f, 0.25f},
        CurveCase{"loop before", Wrapped(EWrapMode::Loop), -0.25f, 0.75f},
        CurveCase{"loop many cycles", Wrapped(EWrapMode::Loop), 7.5f, 0.5f},
        CurveCase{"ping-pong back", Wrapped(EWrapMode::PingPong), 1.25f, 0.75f},
        CurveCase{"ping-pong forth", Wrapped(EWrapMode::PingPong), 2.25f, 0.25f},
        CurveCase{"empty is zero", AnimationCurve{}, 3.0f, 0.0f},
        CurveCase{"single key everywhere", AnimationCurve::Constant(1, 1, 4), -9.0f, 4.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here and wants unique names, so
        // two cases must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(AnimationCurve, HermiteLeavesAndArrivesWithTheKeyTangents) {
    AnimationCurve c = Steep();
    // Steep() works out to 2s³ − 3s² + 2s, so a step of 0.001 measures about 1.997 at both ends;
    // the tolerance of 0.01 covers that.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.0f)) / h, 2.0f, 1e-2f);
    EXPECT_NEAR((c.Evaluate(1.0f) - c.Evaluate(1.0f - h)) / h, 2.0f, 1e-2f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesSameTime) {
    AnimationCurve c;
    c.AddKey(2.0f, 20.0f);
    c.AddKey(0.0f, 0.0f);
    c.AddKey(1.0f, 10.0f);
    c.AddKey(1.0f, 11.0f);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[1].value, 11.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.EndTime(), 2.0f);
}

TEST(AnimationCurve, LoadsFromContentWithKeysInAnyOrder) {
    std::vector<std::string> errors;
    auto c = anim_test::LoadRecordText<AnimationCurve>(R"({
        "keys": [
            {"time": 1, "value": 10, "interpolation": 1},
            {"time": 0, "value": 0, "interpolation": 1}
        ],
        "postWrapMode": 1
    })", &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
    // Half a second past the end comes back to 0.5 and so to 5; clamping would give 10.
    EXPECT_NEAR(c.Evaluate(1.5f), 5.0f, 1e-5f);
}

}  // namespace
