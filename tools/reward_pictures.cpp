// Renders the reward screens offscreen to PNG files, so that their layout can be looked at
// without a window or a played level: the win panel's gift, bonus and chest-room variants,
// the gift opened (a skin, and coins after a bonus level), the coins flying to the counter,
// and the chest room before and after chests are opened. The gift is opened from code, as
// the reward of a watched video would.
//
//   SDL_VIDEODRIVER=dummy kelvane-reward-pictures --out build/shots [--width 540 --height 960]
//                                                 [--suffix -tall]
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/anim/anim_asset_files.h"
#include "engine/content/content_error.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "game/chest/chest_controller.h"
#include "game/chest/i_chest_item.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "game/win/win_screen_gift_component.h"
#include "game/win/win_screen_next_level_button.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Options {
    std::string out = "build/shots";
    std::string suffix;
    int width = 540;
    int height = 960;
};

int g_failures = 0;
Options g_options;

// Adding 0.5 rounds to the nearest whole frame, so a product that lands just under a whole number
// does not lose one: 0.72 seconds is 43.2 frames and runs 43, 1.6 seconds runs 96.
void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // main makes the wall clock virtual, so it is moved by hand, by the same step as the
        // world, to keep the two together.
        engine::WallClock::Advance(kFrame);
        engine::World::Frame(kFrame);
    }
}

// A failed save is only counted, so the tour still takes the remaining pictures; main turns the
// count into the exit code.
void Shot(const std::string& name) {
    const std::string path = g_options.out + "/" + name + g_options.suffix + ".png";
    if (engine::RenderSystem::SaveScreenshot(path))
        std::printf("%s\n", path.c_str());
    else
        ++g_failures;
}

// The camera and a canvas whose panel manager knows the reward panels by their templates.
bool BuildScene() {
    // In these brace lists, a list made up wholly of pairs that start with a string becomes a JSON
    // object and anything else an array. That is why even a single component needs an extra pair
    // of braces around it.
    const nlohmann::json camera = {
        {"name", "Main Camera"},
        {"tag", "MainCamera"},
        {"components", {{{"type", "Camera"}, {"fields", {{"_backgroundColor", "#20263a"}}}}}}};
    // The panel named in _canvasPanels is the child "Game", and its _id of 2 is the number in
    // _initPanelId, so the name and the number must each be changed in both places. Its anchors
    // run from 0 to 1 with no size added, which makes it fill the canvas.
    const nlohmann::json ui = {
        {"name", "UI"},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "Canvas"}},
          {{"type", "UI"},
           {"fields",
            {{"_initPanelId", 2},
             {"_canvasPanels", {"Game"}},
             {"_templatePanels",
              {"templates/screens/win_panel", "templates/screens/chest_panel"}}}}}}},
        {"children",
         {{{"name", "Game"},
           {"components",
            {{{"type", "RectTransform"},
              {"fields", {{"_anchorMin", {0, 0}}, {"_anchorMax", {1, 1}}, {"_sizeDelta", {0, 0}}}}},
             {{"type", "Panel"}, {"fields", {{"_id", 2}}}}}}}}}};
    // The camera enters the scene before the canvas does. The first document that fails to build
    // ends the loop, and main then skips the tour.
    for (const nlohmann::json& doc : {camera, ui}) {
        engine::ContentError err;
        engine::SceneObject* obj =
            engine::TemplateLoader::BuildDocument(doc, "reward_pictures", err);
        if (!obj) {
            engine::Log::Error(err.Text());
            return false;
        }
        engine::SceneObject::EnterScene({obj});
    }
    // Open uses the instance without a null check, so the tour may start only once this is true.
    return kelvane::UI::Instance() != nullptr;
}

void Open(kelvane::EPanelType panel) {
    kelvane::UI::Instance()->Open(static_cast<int>(panel));
}

// Returns null when there is no such object and counts that as a failure. Callers test the pointer
// and skip their step, so the later pictures are still taken.
template <typename T>
T* Find() {
    T* found = engine::SceneObject::FindObjectOfType<T>();
    if (!found) {
        std::fprintf(stderr, "reward pictures: nothing of the kind asked for is on screen\n");
        ++g_failures;
    }
    return found;
}

// The reward after an ordinary level (keys 0..2) or before a bonus level.
void PrepareWin(int keys, int selection, int level) {
    // The values go in before the win panel is opened, so that it finds them in place. Tour also
    // passes 3 keys, for the chest variant.
    kelvane::Saves::ChestKeys().SetValue(keys);
    kelvane::ProfileData& profile = kelvane::MainManager::Instance()->GetProfile().Data();
    profile.SetLevelManagerSelection(selection);
    profile.SetLevel(level);
}

// The steps share one profile, one set of saves and one panel manager, so each starts from what
// the one before left behind. Moving a step or changing its waiting time can alter the pictures
// after it.
void Tour() {
    using kelvane::EPanelType;
    kelvane::Saves::SoftCurrency().SetValue(1250);
    kelvane::Saves::SelectedStoreItem().SetValue("skin_classic");

    PrepareWin(1, 1, 5);
    Open(EPanelType::Win);
    Run(1.6);
    Shot("win-gift");
    if (auto* gift = Find<kelvane::WinScreenGiftComponent>()) gift->OpenGift();
    // 43 frames in, the gift is caught while opening; the 102 frames that follow let it finish
    // before the next picture.
    Run(0.72);
    Shot("win-gift-opening");
    Run(1.7);
    Shot("win-gift-opened-skin");

    // Going back to the game panel first means that Win is opened afresh with the new values, not
    // while it is already showing.
    Open(EPanelType::GamePlayPanel);
    PrepareWin(2, 1, 15);  // the level just won was a bonus level: the gift opens at once
    Open(EPanelType::Win);
    Run(1.6);
    Shot("win-gift-opened-coins");
    if (auto* next = Find<kelvane::WinScreenNextLevelButton>()) next->OnClick();
    // The picture is taken 54 frames after the press, with the coins on their way; 72 more frames
    // pass before the next values are set.
    Run(0.9);
    Shot("win-coins-flying");
    Run(1.2);

    PrepareWin(0, 2, 14);
    Open(EPanelType::Win);
    Run(1.2);
    Shot("win-bonus");

    Open(EPanelType::GamePlayPanel);
    PrepareWin(3, 1, 21);
    Open(EPanelType::Win);
    Run(1.2);
    Shot("win-chest");

    Open(EPanelType::Chest);
    Run(2.5);
    Shot("chest-room");
    if (auto* room = Find<kelvane::ChestController>()) {
        int touched = 0;
        for (kelvane::IChestItem* chest : room->ChestItems()) {
            // Three presses match the 3 keys set by PrepareWin above. Only chests with a button
            // count towards them, and 18 frames run after each press, so the openings are
            // staggered.
            if (touched == 3) break;
            if (auto* button = chest->ChestObject().GetComponent<engine::Button>()) {
                button->Press();
                ++touched;
                Run(0.3);
            }
        }
    }
    Run(1.5);
    Shot("chest-room-opened");
}

bool Parse(int argc, char** argv, Options& o) {
    // Flags are read in pairs, so a last flag without a value never enters the loop; the test on
    // argc below catches it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--out")
            o.out = value;
        else if (key == "--suffix")
            o.suffix = value;
        else if (key == "--width")
            o.width = std::atoi(value.c_str());
        else if (key == "--height")
            o.height = std::atoi(value.c_str());
        else
            return false;
    }
    // With the program name counted, complete pairs make argc odd: "--out" alone gives 2 and is
    // refused. The size test also turns away text that is not a number, which atoi reads as 0.
    return (argc % 2) == 1 && o.width > 0 && o.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Parse(argc, argv, g_options)) {
        std::fprintf(stderr, "usage: %s [--out DIR] [--width W --height H] [--suffix TEXT]\n",
                     argv[0]);
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::error_code ec;
    // An error here is not reported at once; if the folder is missing, the saves in Shot fail and
    // are counted.
    std::filesystem::create_directories(g_options.out, ec);
    // A scratch preferences store, so the player's own is never touched.
    char scratch[] = "/tmp/kelvane-rewards-XXXXXX";
    if (!::mkdtemp(scratch)) return 1;
    engine::DataFolder::SetOverride(scratch);
    engine::PrefsStore::Open(scratch);
    // The clock and the random seed are fixed before the manager and panels are made, so that what
    // depends on them comes out alike from run to run.
    engine::WallClock::UseVirtual(63'900'000'000.0);
    engine::Random::InitState(20261223);
    engine::AnimAssetFiles::Install();
    engine::Haptics::UseRecording();

    bool ok = engine::RenderSystem::InitOffscreen(g_options.width, g_options.height);
    if (ok) {
        // This comes before the tour because PrepareWin reaches the profile through the manager's
        // instance.
        kelvane::MainManager::FirstInit();
        ok = BuildScene();
    }
    if (ok) Tour();

    // Taken down in reverse: the objects go while the renderer and the store still exist, and the
    // folder goes last, once the store is closed.
    engine::World::DestroyAll();
    engine::RenderSystem::Shutdown();
    engine::PrefsStore::Close();
    std::filesystem::remove_all(scratch, ec);
    // Zero needs both a setup that worked and a tour without a failed save or a missing object.
    return ok && g_failures == 0 ? 0 : 1;
}
