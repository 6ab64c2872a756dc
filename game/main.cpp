// Kelvane: command line, boot and the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/content/scene_file_loader.h"
#include "game/game_boot.h"
#include "game/game_options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kelvane::ParseGameOptions(args, error);
    // Bad arguments end with status 2 and the usage on stderr; a help request prints to stdout and
    // returns 0. Both leave before any boot work begins.
    if (!options) {
        std::fprintf(stderr, "kelvane: %s\n%s", error.c_str(), kelvane::GameUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(kelvane::GameUsage(), stdout);
        return 0;
    }
    kelvane::GameBoot::StartAhead(*options);
    engine::AppOptions app;
    app.headless = options->headless;
    app.frames = options->frames;
    app.windowWidth = options->windowWidth;
    app.windowHeight = options->windowHeight;
    if (options->markFirstFrame) {
        app.afterFirstFrame = [] {
            std::puts("first-frame");
            // Output to a pipe is usually buffered, so without the flush a waiting reader might
            // not see the line until exit.
            std::fflush(stdout);
        };
    }
    // The lambda holds options by reference, which stays valid because options outlives Run. The
    // result is kept so that the read-ahead can be stopped before returning.
    const int code = engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(*options); });
    // A scene may still be read ahead: its helper finishes before static objects go.
    engine::SceneFileLoader::StopReadAhead();
    return code;
}
