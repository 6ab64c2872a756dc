// Plays the developer build headless and taps through its tools as a tester would, saving
// what the screen shows at each step as PNG files: the tools over the board, the settings
// panel, the on-screen log, the board list at its top and scrolled to its end, a board
// chosen from it, the tools hidden, a stage won, ten levels on, the next level and the
// chest room. Every tap goes through the real input path; a step that reaches nothing is
// reported and makes the exit code 1. Built only in the developer build, the one that holds
// the tools.
//
//   SDL_VIDEODRIVER=dummy kelvane-dev-tour --out build/devshots [--width 1080 --height 1920]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/app.h"
#include "engine/content/object_path.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/dev/dev_settings_panel.h"
#include "game/dev/dev_stage_item.h"
#include "game/dev/dev_stage_selection_panel.h"
#include "game/game_boot.h"
#include "game/game_options.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace {

std::string g_out = "build/devshots";
engine::ScriptedInput* g_input = nullptr;
int g_failures = 0;
engine::Vector2 g_finger;  // where the held finger is

/// The object at a path of the loaded scenes ("DevCanvas/DevButton") or of the open
/// settings panel ("DevSettingsPanel/Window/..."), or a scene object's name when no path
/// matches.
engine::SceneObject* At(const std::string& path) {
    const std::string panel = "DevSettingsPanel/";
    if (path.rfind(panel, 0) == 0) {
        auto* p = engine::SceneObject::FindObjectOfType<kelvane::DevSettingsPanel>();
        return p ? engine::ObjectPath::Resolve(p->Owner(), path.substr(panel.size())) : nullptr;
    }
    std::vector<engine::SceneObject*> roots;
    for (engine::Scene* s : engine::World::LoadedScenes())
        for (engine::SceneObject* r : s->GetRootObjects()) roots.push_back(r);
    engine::SceneObject* o = engine::ObjectPath::ResolveAmong(roots, path);
    return o ? o : engine::SceneObject::Find(path);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "dev tour: %s\n", what.c_str());
    ++g_failures;
}

/// Puts the finger down on the middle of an object's rectangle.
void TapObject(engine::SceneObject* o, const std::string& what) {
    engine::RectTransform* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !o->ActiveInHierarchy()) return Fail("no \"" + what + "\" on screen to tap");
    g_finger = rt->ScreenRect().Center();
    g_input->Down(1, g_finger);
}
void Tap(const std::string& path) {
    TapObject(At(path), path);
}
void Release() {
    g_input->Up(1, g_finger);
}

/// The open board list, if any.
kelvane::DevStageSelectionPanel* List() {
    return engine::SceneObject::FindObjectOfType<kelvane::DevStageSelectionPanel>();
}

void Shot(const std::string& name) {
    const std::string path = g_out + "/" + name + ".png";
    if (!engine::RenderSystem::SaveScreenshot(path))
        Fail("could not save " + path);
    else
        std::printf("saved %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out")
            g_out = argv[i + 1];
        else if (key == "--width")
            width = std::atoi(argv[i + 1]);
        else if (key == "--height")
            height = std::atoi(argv[i + 1]);
    }
    std::error_code ec;
    std::filesystem::create_directories(g_out, ec);
    const std::string data = g_out + "/tour-data";
    std::filesystem::remove_all(data, ec);

    kelvane::GameOptions options;
    options.headless = true;
    options.dataDir = data;

    // What happens at which driver step (60 steps a second).
    std::map<long long, std::vector<std::function<void()>>> script;
    double last = 0.0;  // the time of the last step (seconds)
    auto at = [&](double seconds, std::function<void()> fn) {
        last = std::max(last, seconds);
        script[static_cast<long long>(seconds * 60.0)].push_back(std::move(fn));
    };
    auto tap = [&](double seconds, std::function<void()> down) {
        at(seconds, std::move(down));
        at(seconds + 0.05, Release);
    };
    tap(2.3, [] { Tap("Accept"); });
    tap(4.1, [] { Tap("Play"); });
    at(5.0, [] { Shot("dev-01-tools-over-the-board"); });
    tap(5.2, [] { Tap("DevCanvas/DevButton"); });
    at(5.6, [] { Shot("dev-02-settings"); });
    tap(5.8, [] { Tap("DevSettingsPanel/Window/Toggles/Log"); });
    tap(6.0, [] { Tap("DevSettingsPanel/Window/Coins/Plus100"); });
    at(6.4, [] { Shot("dev-03-settings-log-on"); });
    tap(6.6, [] { Tap("DevSettingsPanel/Window/Close/Back"); });
    tap(7.0, [] { Tap("DevCanvas/DevGameplay/Stages"); });
    at(7.5, [] { Shot("dev-04-board-list"); });
    // A long slow drag upwards, twice: the list scrolls to its end.
    for (int pass = 0; pass < 2; ++pass) {
        const double start = 7.7 + pass * 1.2;
        at(start, [] {
            kelvane::DevStageSelectionPanel* list = List();
            engine::SceneObject* area =
                list ? engine::ObjectPath::Resolve(list->Owner(), "Window/List") : nullptr;
            if (!area) return Fail("no board list to scroll");
            const engine::Rect r = area->GetComponent<engine::RectTransform>()->ScreenRect();
            g_finger = {r.Center().x, r.y + r.height * 0.1f};
            g_input->Down(1, g_finger);
        });
        for (int i = 1; i <= 30; ++i)
            at(start + i / 60.0, [i] {
                const float step = 40.0f;
                g_input->Move(1, {g_finger.x, g_finger.y + step * static_cast<float>(i)});
            });
        at(start + 0.6, [] {
            g_finger.y += 40.0f * 30;
            g_input->Up(1, g_finger);
        });
    }
    at(10.5, [] { Shot("dev-05-board-list-end"); });
    tap(10.7, [] {
        kelvane::DevStageSelectionPanel* list = List();
        if (!list || list->Items().empty()) return Fail("no board list to choose from");
        TapObject(&list->Items().back()->Owner(), "the last board of the list");
    });
    at(11.5, [] {
        const kelvane::LevelManager* m = kelvane::LevelManager::TryInstance();
        const kelvane::Level* board = m ? m->CurrentLevel() : nullptr;
        std::printf("board chosen: %s\n", board ? board->Owner().Name().c_str() : "(none)");
        if (List()) Fail("the board list stayed open after a choice");
        Shot("dev-06-board-chosen");
    });
    tap(11.7, [] { Tap("DevCanvas/DevHide"); });
    at(12.0, [] { Shot("dev-07-tools-hidden"); });
    tap(12.2, [] { Tap("DevCanvas/DevHide"); });
    tap(12.5, [] { Tap("DevCanvas/DevGameplay/Win"); });
    at(14.5, [] { Shot("dev-08-stage-won"); });
    tap(14.7, [] { Tap("DevCanvas/DevButton"); });
    tap(15.0, [] { Tap("DevSettingsPanel/Window/Level/Plus10"); });
    tap(15.3, [] { Tap("DevSettingsPanel/Window/Close/Back"); });
    at(15.8, [] { Shot("dev-09-ten-levels-on"); });
    tap(16.0, [] { Tap("DevCanvas/DevGameplay/Next"); });
    at(18.0, [] { Shot("dev-10-next-level"); });
    tap(18.2, [] { Tap("DevCanvas/DevButton"); });
    tap(18.5, [] { Tap("DevSettingsPanel/Window/Keys/Plus3"); });
    tap(18.8, [] { Tap("DevSettingsPanel/Window/Boards/Chest"); });
    at(20.0, [] { Shot("dev-11-chest-room"); });

    engine::AppOptions app;
    app.headless = true;
    app.frames = static_cast<long long>((last + 0.5) * 60.0);
    app.windowWidth = width;
    app.windowHeight = height;
    engine::App::SetStepCallback([&](long long step) {
        if (!g_input) return;
        auto it = script.find(step);
        if (it == script.end()) return;
        for (auto& fn : it->second) fn();
    });
    const int code = engine::App::Run(app, [&] {
        if (!kelvane::GameBoot::Boot(options)) return false;
        if (!engine::RenderSystem::InitOffscreen(width, height)) return false;
        static engine::ScriptedInput input;
        g_input = &input;
        return true;
    });
    g_input = nullptr;
    if (code != 0) return code;
    return g_failures == 0 ? 0 : 1;
}
