#include "game/foundation/ui_utils.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "tests/support/engine_fixture.h"

namespace {

class UIUtilsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(UIUtilsTest, AnyTouchOverTheInterfaceCountsPerFinger) {
    // The interface covers the top half of a 540 x 960 screen (origin bottom-left).
    engine::Input::SetPointerOverUIProvider([](int finger) {
        for (const auto& t : engine::Input::Touches())
            if (t.fingerId == finger) return t.position.y > 480;
        return false;
    });
    engine::ScriptedInput touch;
    Frames(1);
    EXPECT_FALSE(kelvane::UIUtils::IsUITouched());  // no touches at all
    touch.Down(1, {100, 100});
    Frames(1);
    EXPECT_FALSE(kelvane::UIUtils::IsUITouched());  // one finger on the board
    touch.Down(2, {100, 900});
    Frames(1);
    EXPECT_TRUE(kelvane::UIUtils::IsUITouched());  // a second finger on the interface
    touch.Up(2, {100, 900});
    Frames(2);
    EXPECT_FALSE(kelvane::UIUtils::IsUITouched());
    engine::Input::SetPointerOverUIProvider(nullptr);
    touch.Down(3, {100, 900});
    Frames(1);
    EXPECT_FALSE(kelvane::UIUtils::IsUITouched());  // no event system: never over the interface
}

}  // namespace
