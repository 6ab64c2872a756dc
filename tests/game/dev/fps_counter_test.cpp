// The frame counter: two windows of unscaled frame times, shown every third frame.
#include "game/foundation/dev_mode.h"
#if KELVANE_DEV_MODE

#include "game/dev/fps_counter.h"

#include <gtest/gtest.h>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "tests/support/engine_fixture.h"

namespace {

using kelvane::FpsCounter;

// Builds a counter from a template and tests a copy of it. The template stays in _proto until
// TearDown, so a test may call Make once; a second call would lose the first template.
class FpsCounterTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The time scale is global, so a test that froze it would otherwise freeze the next one.
        engine::Time::SetTimeScale(1.0f);
        if (_proto) engine::SceneObject::DestroyImmediate(_proto);
        EngineTest::TearDown();
    }
    // The text is spliced in after the "counter" field, so it must be empty or begin with a comma.
    FpsCounter* Make(const std::string& fields) {
        engine::ContentError err;
        _proto = engine::TemplateLoader::Build(
            R"({"name": "Fps", "components": [{"type": "Label"},
                 {"type": "FpsCounter", "fields": {"counter": "")" + fields + "}}]}",
            "fps.json", err);
        EXPECT_NE(_proto, nullptr) << err.Text();
        return _proto ? engine::Instantiate(_proto->GetComponent<FpsCounter>(), nullptr) : nullptr;
    }
    static std::string Text(FpsCounter& c) { return c.Owner().GetComponent<engine::Label>()->Text(); }

private:
    engine::SceneObject* _proto = nullptr;
};

TEST(FpsCounterFormat, ShowsWholeRatesAndNothingForZero) {
    EXPECT_EQ(FpsCounter::Format(60.0, 60.0), "60(60)");
    EXPECT_EQ(FpsCounter::Format(59.5, 30.49), "60(30)");  // halves round away from zero
    EXPECT_EQ(FpsCounter::Format(144.4, 0.0), "144()");
    // 0.4 rounds to 0, and a rounded 0 is left blank just like a true one.
    EXPECT_EQ(FpsCounter::Format(0.4, 0.0), "()");
    EXPECT_EQ(FpsCounter::Rate({}), 0.0);
    EXPECT_EQ(FpsCounter::Rate({0.0f, 0.0f}), 0.0);  // frames that took no time
    // Three frames in 0.5 + 0.25 + 0.25 = 1 second.
    EXPECT_DOUBLE_EQ(FpsCounter::Rate({0.5f, 0.25f, 0.25f}), 3.0);
}

// The text changes on frames 1 and 4. By frame 4 the short window gives 2 / 0.35 = 5.7, shown as
// 6, and the long one 4 / 1.1 = 3.6, shown as 4. Frame 5 then pushes the oldest frame out of both.
TEST_F(FpsCounterTest, KeepsTheNewestFramesOfEachWindowAndRefreshesEveryThirdFrame) {
    FpsCounter* fps = Make(R"(, "framesBufferShort": 2, "framesBufferLong": 4)");
    ASSERT_NE(fps, nullptr);
    fps->AddFrame(0.5f);
    EXPECT_EQ(Text(*fps), "2(2)");  // the first frame shows at once
    fps->AddFrame(0.25f);
    fps->AddFrame(0.25f);
    EXPECT_EQ(Text(*fps), "2(2)");
    fps->AddFrame(0.1f);
    // Short: 2 frames in 0.35 s; long: 4 frames in 1.1 s.
    EXPECT_EQ(Text(*fps), "6(4)");
    fps->AddFrame(0.5f);
    EXPECT_EQ(fps->FramesShort(), (std::deque<float>{0.1f, 0.5f}));
    EXPECT_EQ(fps->FramesLong(), (std::deque<float>{0.25f, 0.25f, 0.1f, 0.5f}));
}

TEST_F(FpsCounterTest, CountsRealFramesWhilePlayIsFrozen) {
    FpsCounter* fps = Make("");
    ASSERT_NE(fps, nullptr);
    engine::Time::SetTimeScale(0.0f);
    // Four frames reach the second refresh; at 0.02 s each both windows read 50, though scaled
    // time stands still.
    Frames(4, 1.0f / 50.0f);
    EXPECT_EQ(Text(*fps), "50(50)");
    EXPECT_EQ(fps->FramesShort().size(), 4u);
}

}  // namespace

#endif  // KELVANE_DEV_MODE
