// The developer buttons over the board: the board list, winning a stage, and moving on to
// the next level without skipping past a bonus board.
#include "tests/game/dev/dev_fixture.h"
#if KELVANE_DEV_MODE

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "game/dev/dev_gameplay_panel.h"
#include "game/dev/dev_stage_item.h"
#include "game/dev/dev_stage_selection_panel.h"
#include "game/foundation/dev_logger.h"
#include "game/levels/level.h"

namespace devtest {
namespace {

using engine::SceneObject;
using kelvane::DevGameplayPanel;
using kelvane::DevStageSelectionPanel;

// Counts the wins announced through LevelEndedAction, which is how the tests tell one win from a
// repeated one; lost boards leave the count alone.
class DevGameplay : public DevTest {
protected:
    void SetUp() override {
        DevTest::SetUp();
        wins = 0;
        kelvane::LevelManager::LevelEndedAction.Subscribe([this](bool win) { wins += win ? 1 : 0; });
    }
    DevGameplayPanel& Panel() { return *At("DevCanvas/DevGameplay").GetComponent<DevGameplayPanel>(); }
    // Presses the Stages button and finds the list in the world. The count check is not fatal, so
    // with no list this returns null and callers must assert on it.
    DevStageSelectionPanel* OpenList() {
        Press(At("DevCanvas/DevGameplay/Stages"));
        auto lists = SceneObject::FindObjectsOfType<DevStageSelectionPanel>();
        EXPECT_EQ(lists.size(), 1u);
        return lists.empty() ? nullptr : lists.front();
    }
    static std::vector<std::string> Rows(const DevStageSelectionPanel& list) {
        std::vector<std::string> out;
        for (const auto& item : list.Items()) out.push_back(item->StageName());
        return out;
    }

    int wins = 0;
};

TEST_F(DevGameplay, WinEndsTheBoardAsAWinOnce) {
    LoadGame();
    Press(At("DevCanvas/DevGameplay/Win"));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Profile().Level(), 1);
    // Further frames would let a second, delayed end of the board raise the count.
    Frames(3);
    EXPECT_EQ(wins, 1);
}

struct NextCase {
    const char* name;
    int level;
    Pool pool;
    int wins;          // wins the routine takes
    int levelAfter;
    Pool poolAfter;
};

class DevGameplayNext : public DevGameplay, public testing::WithParamInterface<NextCase> {};

TEST_P(DevGameplayNext, WinsUntilTheLevelIsHigherOrThePoolChanges) {
    const NextCase& c = GetParam();
    LoadGame();
    // Set after LoadGame, whose first frame has already loaded a board from the profile; the win
    // is then counted from this level and pool.
    Profile().SetLevel(c.level);
    Profile().SetLevelManagerSelection(static_cast<int>(c.pool));
    Press(At("DevCanvas/DevGameplay/Next"));
    Frames(10);
    EXPECT_EQ(wins, c.wins);
    EXPECT_EQ(Profile().Level(), c.levelAfter);
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(c.poolAfter));
}

// In StopsAtTheBonusBoard one win leaves the level at 14 and changes only the pool, so a routine
// that watched the level alone would win again and pass the bonus board. FromTheBonusBoard starts
// there, and its one win gives level 15 in the main pool.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevGameplayNext,
    testing::Values(NextCase{"StartLevel", 0, Pool::Start_ST, 1, 1, Pool::Start_ST},
                    NextCase{"IntoTheMainPool", 1, Pool::Start_ST, 1, 2, Pool::Main_ST},
                    // Before the fifteenth level the bonus board comes first, under level 14.
                    NextCase{"StopsAtTheBonusBoard", 14, Pool::Main_ST, 1, 14, Pool::Bonus_ST},
                    NextCase{"FromTheBonusBoard", 14, Pool::Bonus_ST, 1, 15, Pool::Main_ST}),
    [](const testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

TEST_F(DevGameplay, ASecondTapWhileNextRunsCannotPassTheBonusBoard) {
    LoadGame();
    Profile().SetLevel(14);
    Profile().SetLevelManagerSelection(static_cast<int>(Pool::Main_ST));
    Press(At("DevCanvas/DevGameplay/Next"));
    // No frame is run between the presses. If the second one started a routine of its own, that
    // could win the bonus board too, giving two wins and Main_ST.
    Press(At("DevCanvas/DevGameplay/Next"));
    Frames(10);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Bonus_ST));
}

TEST_F(DevGameplay, NextLevelStopsWhenNothingMovesTheProfileOn) {
    // The bare level place and the overlay alone: no level starter advances the profile.
    LoadGame("Place");
    ASSERT_NE(engine::World::LoadScene("DevGame", true), nullptr);
    // No starter loads a board here, so one is loaded by hand for NextLevel to win.
    kelvane::LevelManager::Instance()->LoadLevel(Pool::Start_ST, 0, 0);
    Panel().NextLevel();
    Frames(10);
    // Neither level nor pool changes after the win, so the routine must give up and log it instead
    // of winning again.
    EXPECT_EQ(wins, 1);
    EXPECT_NE(kelvane::DevLogger::CurrentLog().find("did not move the profile on"), std::string::npos);
}

TEST_F(DevGameplay, TheBoardListHoldsEveryTemplateOnceInPoolOrder) {
    LoadGame();
    // Six entries hold four templates: start_1 comes again in the main pool and start_0 in the
    // bonus pool. Each keeps its first place, which gives the four rows below.
    Manager().SetPools({{"templates/boards/start_0"}, {"templates/boards/start_1"}},
                       {{"templates/boards/start_1"}, {"templates/boards/main_0"}},
                       {{"templates/boards/bonus_0"}, {"templates/boards/start_0"}});
    DevStageSelectionPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Rows(*list), (std::vector<std::string>{"Start0", "Start1", "Main0", "Bonus0"}));
    // The list sits beside the buttons and is tall enough for its rows.
    EXPECT_EQ(list->GetTransform().Parent(), At("DevCanvas/DevGameplay").GetTransform().Parent());
    const auto& content = Below(list->Owner(), "Window/List/Content");
    EXPECT_GE(content.GetComponent<engine::RectTransform>()->Size().y, 4 * 96.0f);
}

TEST_F(DevGameplay, ChoosingARowLoadsThatBoardAndClosesTheList) {
    LoadGame();
    Profile().SetLevel(3);
    DevStageSelectionPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    // A Ref tests false once its object is destroyed, so it can still be checked after the list is
    // gone, when the raw pointer must not be used.
    const engine::Ref<SceneObject> held(&list->Owner());
    kelvane::DevStageItem* bonus = nullptr;
    for (const auto& item : list->Items())
        if (item->StageName() == "Bonus1") bonus = item.Get();
    ASSERT_NE(bonus, nullptr);

    Press(bonus->Owner());
    kelvane::Level* board = Manager().CurrentLevel();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Owner().Name(), "Bonus1");
    // The template itself stays as it was, and so does the profile.
    kelvane::Level* prototype = engine::TemplateRef<kelvane::Level>{"templates/boards/bonus_1"}.Get();
    EXPECT_TRUE(prototype->Owner().ActiveSelf());
    EXPECT_EQ(Profile().Level(), 3);
    Frames(1);
    EXPECT_FALSE(held);
    // The frame that removed the list must not have replaced the chosen board.
    EXPECT_EQ(Manager().CurrentLevel(), board);
}

TEST_F(DevGameplay, TheListsBackButtonClosesIt) {
    LoadGame();
    DevStageSelectionPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    const engine::Ref<SceneObject> held(&list->Owner());
    Press(Below(list->Owner(), "Window/Back"));
    // The list may live on until a frame has run, so the check waits for one.
    Frames(1);
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace devtest

#endif  // KELVANE_DEV_MODE
