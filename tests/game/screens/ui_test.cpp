/*
 * Checks the panel manager that keeps one panel shown and a history of panel ids. The fixture
 * instantiates a canvas whose manager opens its initial panel, then records the ids raised by
 * OnPanelChanged from that point on. Tests drive the manager through Open, Back or button presses
 * and compare three views of the result: the history, the active panel objects under the canvas
 * and the recorded ids. Panels already on the canvas, panels made from templates and destroyable
 * panels are covered separately, because they differ in when their objects are made and removed.
 */
#include "game/screens/ui.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/i_panel.h"
#include "game/screens/open_panel_button.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using kelvane::EPanelType;
using kelvane::UI;

// The manager takes and reports plain int ids, so the enum values are converted once here.
constexpr int kMain = static_cast<int>(EPanelType::MainPanel);
constexpr int kGame = static_cast<int>(EPanelType::GamePlayPanel);
constexpr int kStore = static_cast<int>(EPanelType::Store);
constexpr int kChest = static_cast<int>(EPanelType::Chest);  // a destroyable example panel
constexpr int kWin = static_cast<int>(EPanelType::Win);
constexpr int kExampleF = 5;  // UIExample::EnumExample::F

// Counts how often its object was switched off.
class DisableCounter : public engine::Component {
public:
    void OnDisable() override { ++disables; }
    int disables = 0;
};

// The fixture canvas (templates/canvas.json): canvas panels Main (1, shown), Game (2) and
// Win (6); template panels Store (3), Chest (4, destroyable) and ExampleF (5).
class PanelManager : public screens_test::ScreensTest {
protected:
    // Subscribing comes after the canvas is made, so the opening of the initial panel is not in
    // `changed`. A failed ASSERT here keeps the test body from running with a null `ui`.
    void SetUp() override {
        ScreensTest::SetUp();
        SceneObject* canvas = engine::InstantiateFromPath("canvas");
        ASSERT_NE(canvas, nullptr);
        _canvas.Reset(canvas);
        ui = canvas->GetComponent<UI>();
        ASSERT_NE(ui, nullptr);
        changed.clear();
        ui->OnPanelChanged.Subscribe([this](int id) { changed.push_back(id); });
    }

    SceneObject* Canvas() const { return _canvas.Get(); }
    /// The canvas's direct child with the name, or nullptr.
    SceneObject* Child(const std::string& name) const {
        engine::Transform* t = Canvas()->GetTransform().Find(name);
        return t ? &t->Owner() : nullptr;
    }
    /// Names of the canvas's children that carry a panel and are active.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> shown;
        for (engine::Transform* t : Canvas()->GetTransform().Children()) {
            SceneObject& o = t->Owner();
            // An object already marked for destruction may still hang under the canvas, so it is
            // left out rather than counted as shown.
            if (!o.IsDestroying() && o.GetComponent<kelvane::IPanel>() && o.ActiveSelf())
                shown.push_back(o.Name());
        }
        return shown;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    void Press(const std::string& path) {
        engine::Transform* t = Canvas()->GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->Owner().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }

    UI* ui = nullptr;
    // Ids in the order they were raised. Tests clear it just before the step they examine.
    std::vector<int> changed;

private:
    // A Ref rather than a raw pointer, since a test may destroy the canvas itself; the Ref then
    // reads as empty.
    Ref<SceneObject> _canvas;
};

TEST_F(PanelManager, StartsOnTheInitialPanelAndStaysTheOnlyManagerAcrossScenes) {
    EXPECT_EQ(UI::Instance(), ui);
    EXPECT_EQ(ui->CurrentPanelId(), kMain);
    EXPECT_EQ(ui->History(), std::vector<int>{kMain});
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Main"});
    EXPECT_EQ(Canvas()->GetScene(), engine::World::PersistentScene());

    // A second canvas with a manager (the next scene's) removes itself and its panels.
    const std::size_t objects = engine::World::ObjectCount();
    // The result is nullptr because the new canvas is already gone when the call returns. No frame
    // runs in between, so the object count must match at once.
    EXPECT_EQ(engine::InstantiateFromPath("canvas"), nullptr);
    EXPECT_EQ(UI::Instance(), ui);
    EXPECT_EQ(engine::World::ObjectCount(), objects);
    EXPECT_EQ(ui->History(), std::vector<int>{kMain});
}

TEST_F(PanelManager, AManagerWithoutItsInitialPanelHasAnEmptyHistoryAndCopes) {
    // The fixture's manager has to go first: while it is the instance, a second one would remove
    // itself.
    SceneObject::DestroyImmediate(Canvas());
    ASSERT_EQ(UI::Instance(), nullptr);
    auto* bare = SceneObject::Create("Bare")->AddComponent<UI>();  // no panels at all
    EXPECT_EQ(UI::Instance(), bare);
    // With an empty history there is no last entry to report, and the current id reads 0.
    EXPECT_EQ(bare->CurrentPanelId(), 0);
    EXPECT_TRUE(bare->History().empty());
    bare->Back();
    // No panel has this id here, so opening it must leave the history empty rather than push an id
    // with nothing to show.
    bare->Open(kStore);
    EXPECT_EQ(bare->CurrentPanelId(), 0);
    EXPECT_TRUE(bare->History().empty());
}

// History after a run of openings from the start-up state [Main], then one last call.
struct HistoryCase {
    const char* name;
    std::vector<int> opened;
    int last;  // an id to open, or 0 for Back()
    // Must not be empty: the test reads its last entry as the expected current id.
    std::vector<int> history;
    const char* shown;
    bool raises;  // whether the last call raises OnPanelChanged (with the new current id)
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelHistory : public PanelManager, public testing::WithParamInterface<HistoryCase> {};

TEST_P(PanelHistory, KeepsOneShownPanelOnTopOfTheHistory) {
    const HistoryCase& c = GetParam();
    for (int id : c.opened) ui->Open(id);
    // Drops the ids raised by the preparing calls, so the comparison below sees the last call
    // alone.
    changed.clear();
    if (c.last == 0) {
        ui->Back();
    } else {
        ui->Open(c.last);
    }
    Frames(1);
    EXPECT_EQ(ui->History(), c.history);
    EXPECT_EQ(ui->CurrentPanelId(), c.history.back());
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.shown});
    // A raise must carry the id that is current afterwards, and must come exactly once.
    EXPECT_EQ(changed, c.raises ? std::vector<int>{c.history.back()} : std::vector<int>{});
}

// Two rules stand out. Back returns to the oldest other panel, not the previous one: [Main, Game,
// Store] becomes [Main], not [Main, Game]. Opening an id already in the history drops what lies
// above it: with [Main, Game, Win], opening Game leaves [Main, Game]. Reopening the current panel
// changes no entry but still raises the event.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelHistory,
    testing::Values(
        HistoryCase{"BackFromStore", {kStore}, 0, {kMain}, "Main", true},
        HistoryCase{"BackGoesToTheOldestOtherPanel", {kGame, kStore}, 0, {kMain}, "Main", true},
        HistoryCase{"BackFromTheOnlyPanelDoesNothing", {}, 0, {kMain}, "Main", false},
        HistoryCase{
            "ReopeningCutsTheHistoryBack", {kGame, kWin}, kGame, {kMain, kGame}, "Game", true},
        HistoryCase{"ReopeningTheFirstPanel", {kGame, kStore, kWin}, kMain, {kMain}, "Main", true},
        HistoryCase{"ReopeningTheCurrentPanel", {kGame}, kGame, {kMain, kGame}, "Game", true},
        HistoryCase{
            "OpeningAnotherPanelPushesIt", {kGame}, kStore, {kMain, kGame, kStore}, "Store", true}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST_F(PanelManager, ReopeningTheCurrentPanelNeitherHidesNorRecreatesIt) {
    ui->Open(kStore);
    SceneObject* store = Child("Store");
    ASSERT_NE(store, nullptr);
    // Attached to the live panel, it would catch a quick switch off and on again that the final
    // active state can't show.
    auto* counter = store->AddComponent<DisableCounter>();
    changed.clear();
    ui->Open(kStore);
    Frames(1);
    EXPECT_EQ(counter->disables, 0);
    // The same pointer, so the panel was kept rather than replaced; the event is raised all the
    // same.
    EXPECT_EQ(Child("Store"), store);
    EXPECT_EQ(ui->History(), (std::vector<int>{kMain, kStore}));
    EXPECT_EQ(changed, std::vector<int>{kStore});
}

TEST_F(PanelManager, ATemplatePanelIsMadeOnceUnderTheCanvasWithItsLocalPlacement) {
    // Taken before the first opening, as the baseline for showing that later openings add one
    // child in total.
    const int children = Canvas()->GetTransform().ChildCount();
    ui->Open(kStore);
    SceneObject* store = Child("Store");  // the first template with the id, not "StoreLate"
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Child("StoreLate"), nullptr);
    EXPECT_EQ(store->GetTransform().Parent(), &Canvas()->GetTransform());
    // These are the template's own local values; being placed under the canvas must not change
    // them.
    EXPECT_FLOAT_EQ(store->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(store->GetTransform().LocalPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(store->GetTransform().LocalRotation(), 90.0f);
    EXPECT_FLOAT_EQ(store->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Store"});
    Ref<SceneObject> first(store);

    // Opening Main cuts Store out of the history, and opening Game moves on from there. The Store
    // object survives both, merely inactive, so its life does not depend on its history entry.
    ui->Open(kMain);
    ui->Open(kGame);
    Frames(1);
    EXPECT_FALSE(store->ActiveSelf());
    ui->Open(kStore);
    Frames(1);
    EXPECT_EQ(Child("Store"), first.Get());
    // One more than at the start, although Store was opened twice.
    EXPECT_EQ(Canvas()->GetTransform().ChildCount(), children + 1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Store"});
}

TEST_F(PanelManager, ADestroyablePanelIsMadeAnewAtEachOpeningAndLeavesTheHistory) {
    // Destroyable panels differ from Store: leaving one destroys its object instead of hiding it.
    ui->Open(kChest);  // authored inactive: the manager switches it on
    SceneObject* chest = Child("Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->ActiveSelf());
    Ref<SceneObject> first(chest);
    ui->Open(kChest);  // reopening the current one keeps it
    Frames(1);
    EXPECT_TRUE(first);

    // Leaving Chest turns the history from [Main, Chest] into [Main, Store]: the destroyed panel's
    // id goes with it. The frame gives the destruction time to finish before the Ref is checked.
    ui->Open(kStore);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(Child("Chest"), nullptr);
    // Its history entry is skipped: Back goes to Main, not to a panel that is gone.
    EXPECT_EQ(ui->History(), (std::vector<int>{kMain, kStore}));
    ui->Back();
    EXPECT_EQ(ui->History(), std::vector<int>{kMain});

    // The earlier copy is gone, so this opening has to make and switch on a new one.
    ui->Open(kChest);
    SceneObject* second = Child("Chest");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(ui->History(), (std::vector<int>{kMain, kChest}));
    // Going back destroys the panel too, just as opening another one does.
    ui->Back();
    Frames(1);
    EXPECT_EQ(Child("Chest"), nullptr);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Main"});
}

TEST_F(PanelManager, AnUnknownIdOnlyHidesTheCurrentPanel) {
    ui->Open(kStore);
    const int children = Canvas()->GetTransform().ChildCount();
    changed.clear();
    // No panel has id 42. The manager hides Store before finding that out, so nothing is shown,
    // while the history and the current id still name Store and no event is raised.
    ui->Open(42);
    Frames(1);
    EXPECT_TRUE(ShownPanels().empty());
    EXPECT_EQ(ui->History(), (std::vector<int>{kMain, kStore}));
    EXPECT_EQ(ui->CurrentPanelId(), kStore);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(Canvas()->GetTransform().ChildCount(), children);
}

TEST_F(PanelManager, ButtonsOpenTheirPanelAndGoBack) {
    auto* open = Canvas()
                     ->GetTransform()
                     .Find("Main/StoreButton")
                     ->Owner()
                     .GetComponent<kelvane::OpenPanelButton>();
    ASSERT_NE(open, nullptr);
    // Holds the id that was current at the moment of the event, which tells whether the button
    // raises it before or after opening.
    std::vector<int> seenAtShow;
    open->OnShowPanel.Subscribe([&] { seenAtShow.push_back(ui->CurrentPanelId()); });

    Press("Main/StoreButton");
    EXPECT_EQ(seenAtShow, std::vector<int>{kMain});  // raised before the panel opened
    EXPECT_EQ(ui->CurrentPanelId(), kStore);
    Press("Store/Close");
    EXPECT_EQ(ui->CurrentPanelId(), kMain);
    Frames(1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"Main"});

    // The example button's click is bound in content to its OpenPanel().
    Press("Main/ExampleButton");
    EXPECT_EQ(ui->CurrentPanelId(), kExampleF);
    // Checked without running a frame: the switch of active panels happens within the press.
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"ExampleF"});
    // One entry per press, in order: the store button, its close button, the example button.
    EXPECT_EQ(changed, (std::vector<int>{kStore, kMain, kExampleF}));
}

}  // namespace
