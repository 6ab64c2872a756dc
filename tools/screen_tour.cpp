// Plays the first minutes of the game headless, as a new player would, and saves what the
// screen shows at each step as PNG files: loading, the privacy dialog, the main menu, the
// board, the skip button and a rewarded video being watched.
//
//   SDL_VIDEODRIVER=dummy kelvane-screen-tour --out build/shots [--width 540 --height 960]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/game_boot.h"
#include "game/game_options.h"

namespace {

std::string g_out = "build/shots";
engine::ScriptedInput* g_input = nullptr;
int g_failures = 0;
engine::Vector2 g_lastTap;  // where the held finger is

// Taps the middle of the named object's rectangle (an active UI object).
void TapObject(const char* name) {
    engine::SceneObject* obj = engine::SceneObject::Find(name);
    engine::RectTransform* rt = obj ? obj->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        std::fprintf(stderr, "screen tour: no \"%s\" on screen to tap\n", name);
        ++g_failures;
        return;
    }
    g_lastTap = rt->ScreenRect().Center();
    g_input->Down(1, g_lastTap);
}

// Lifts the finger where it went down.
void Release() { g_input->Up(1, g_lastTap); }

void TapScreen(float fx, float fy) {
    g_lastTap = {fx * static_cast<float>(engine::Screen::Width()),
                 fy * static_cast<float>(engine::Screen::Height())};
    g_input->Down(1, g_lastTap);
}

void Shot(const std::string& name) {
    const std::string path = g_out + "/" + name + ".png";
    if (!engine::RenderSystem::SaveScreenshot(path)) ++g_failures;
    else std::printf("saved %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") g_out = argv[i + 1];
        else if (key == "--width") width = std::atoi(argv[i + 1]);
        else if (key == "--height") height = std::atoi(argv[i + 1]);
    }
    std::error_code ec;
    std::filesystem::create_directories(g_out, ec);
    const std::string data = g_out + "/tour-data";
    std::filesystem::remove_all(data, ec);

    kelvane::GameOptions options;
    options.headless = true;
    options.dataDir = data;
    options.screenshotDir = g_out;
    options.windowWidth = width;
    options.windowHeight = height;

    // What happens at which driver step (60 steps a second).
    std::map<long long, std::vector<std::function<void()>>> script;
    auto at = [&](double seconds, std::function<void()> fn) {
        script[static_cast<long long>(seconds * 60.0)].push_back(std::move(fn));
    };
    at(0.6, [] { Shot("01_loading"); });
    at(2.2, [] { Shot("02_privacy_dialog"); });
    at(2.3, [] { TapObject("Accept"); });
    at(2.35, [] { Release(); });
    at(4.0, [] { Shot("03_main_menu"); });
    at(4.1, [] { TapObject("Play"); });
    at(4.15, [] { Release(); });
    at(5.0, [] { Shot("04_gameplay"); });
    at(5.2, [] { TapScreen(0.5f, 0.45f); });
    at(5.3, [] { Release(); });
    at(11.0, [] { Shot("05_gameplay_skip_button"); });
    at(11.1, [] { TapObject("Skip"); });
    at(11.15, [] { Release(); });
    at(13.0, [] { Shot("06_rewarded_video"); });
    at(18.0, [] { Shot("07_after_the_video"); });

    engine::AppOptions app;
    app.headless = true;
    app.frames = 19 * 60;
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
        static engine::ScriptedInput input;
        g_input = &input;
        return true;
    });
    g_input = nullptr;
    if (code != 0) return code;
    return g_failures == 0 ? 0 : 1;
}
