// One tap hides every developer-only object and the next brings them back; panel changes
// keep them as the switch says, new ones included.
#include "tests/game/dev/dev_fixture.h"
#if KELVANE_DEV_MODE

#include "engine/ui/label.h"
#include "game/dev/dev_hide_buttons.h"
#include "game/foundation/dev_mode_only.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace devtest {
namespace {

using engine::SceneObject;
using kelvane::DevHideButtons;
using kelvane::DevModeOnly;

// Loads the game scene before each test, so the DevHide tag and the marked tools exist. Both
// helpers search the scene afresh on each call, so they see objects made or destroyed halfway
// through a test and can be compared with the cache in DevHideButtons.
class DevHide : public DevTest {
protected:
    void SetUp() override {
        DevTest::SetUp();
        LoadGame();
    }
    static std::vector<SceneObject*> Marked() {
        std::vector<SceneObject*> out;
        for (DevModeOnly* m : SceneObject::FindObjectsOfType<DevModeOnly>(true)) out.push_back(&m->Owner());
        return out;
    }
    static int Shown() {
        int n = 0;
        // Reads the object's own switch, so a marked object under a switched-off parent still
        // counts as shown.
        for (SceneObject* o : Marked()) n += o->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(DevHide, TheTagTakesClicksAndEachClickFlipsEveryMarkedObject) {
    SceneObject& tag = At("DevCanvas/DevHide");
    EXPECT_TRUE(tag.GetComponent<engine::Label>()->RaycastTarget());
    const int marked = static_cast<int>(Marked().size());
    // Without a minimum, a scene with no marked objects would pass every count below as 0 == 0.
    ASSERT_GE(marked, 3);
    EXPECT_EQ(Shown(), marked);

    Press(tag);
    EXPECT_FALSE(DevHideButtons::Active());
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(tag.ActiveInHierarchy());  // the tag stays to bring them back
    Press(tag);
    EXPECT_TRUE(DevHideButtons::Active());
    EXPECT_EQ(Shown(), marked);
}

TEST_F(DevHide, APanelChangeAppliesTheSwitchToObjectsSwitchedByHandAndToNewOnes) {
    Press(At("DevCanvas/DevHide"));
    ASSERT_EQ(Shown(), 0);
    // Switched on behind the hide button's back: the switch still says hidden, so the panel change
    // has to turn it off again.
    At("DevCanvas/Fps").SetActive(true);
    SceneObject* late = SceneObject::Create("LateTool");
    late->AddComponent<DevModeOnly>();
    // Marking a new object does not hide it by itself. If it did, the check after the panel change
    // would prove nothing.
    ASSERT_TRUE(late->ActiveSelf());

    kelvane::UI::Instance()->Open(static_cast<int>(kelvane::EPanelType::GamePlayPanel));
    EXPECT_FALSE(At("DevCanvas/Fps").ActiveSelf());
    EXPECT_FALSE(late->ActiveSelf());
    EXPECT_EQ(Shown(), 0);

    // A destroyed marked object leaves the cache; the rest still follow the switch.
    SceneObject::DestroyImmediate(late);
    Press(At("DevCanvas/DevHide"));
    EXPECT_EQ(Shown(), static_cast<int>(Marked().size()));
    // Both sides must have dropped the destroyed object, or the counts would differ by one.
    EXPECT_EQ(DevHideButtons::CachedCount(), Marked().size());
}

TEST_F(DevHide, TheOnScreenLogHidesWithTheToolsAndComesBackAsItsSwitchLeftIt) {
    SceneObject& log = At("DevCanvas/LogHolder/DevLog");
    // Each pass presses twice, so the second pass starts with the tools shown again.
    for (const bool logOn : {true, false}) {
        SCOPED_TRACE(logOn ? "log on" : "log off");
        log.SetActive(logOn);
        Press(At("DevCanvas/DevHide"));
        EXPECT_FALSE(log.ActiveInHierarchy());
        Press(At("DevCanvas/DevHide"));
        // With the log off, showing the tools must not switch it on.
        EXPECT_EQ(log.ActiveInHierarchy(), logOn);
    }
}

TEST_F(DevHide, AStaticsResetShowsTheToolsAgain) {
    Press(At("DevCanvas/DevHide"));
    ASSERT_FALSE(DevHideButtons::Active());
    // The press left the static switch at hidden; the reset must restore it and empty the cache,
    // which would otherwise keep pointers into an old scene.
    engine::Statics::ResetAll();
    EXPECT_TRUE(DevHideButtons::Active());
    EXPECT_EQ(DevHideButtons::CachedCount(), 0u);
}

}  // namespace
}  // namespace devtest

#endif  // KELVANE_DEV_MODE
