#include "game/game_boot.h"

#include <filesystem>
#include <string>

#include "engine/anim/anim_asset_files.h"
#include "engine/app/app.h"
#include "engine/content/content_path.h"
#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/browser.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_info.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/font.h"
#include "engine/render/media_path.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_picture_store.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/level_screenshots.h"
#include "game/foundation/main_manager.h"
#if KELVANE_DEV_MODE
#include "game/dev/dev_overlay.h"
#endif

namespace kelvane {

namespace {
GameOptions g_options;
}  // namespace

const GameOptions& GameBoot::Options() {
    return g_options;
}

namespace {
const char* FirstScene(const GameOptions& options) {
    // The loading scene brings in the game scene and the adverts; the sandbox stands alone.
    return options.sandbox ? "Sandbox" : "Loading";
}

void UseContentFolder(const GameOptions& options) {
    if (options.contentDir.empty()) return;
    // Set once: the read-ahead's helper may be reading content under the folder set.
    std::string dir = options.contentDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (engine::ContentPath::Root() == dir) return;
    engine::ResourceStore::SetContentRoot(options.contentDir);
    engine::MediaPath::SetRoot(options.contentDir);
}
}  // namespace

void GameBoot::StartAhead(const GameOptions& options) {
    // Threads are made before the text library loads on another: making one waits for the
    // dynamic loader, which a library being loaded holds.
    engine::PrefsStore::StartWriter();
    UseContentFolder(options);
    // The loading screen's animation is read with it.
    engine::AnimAssetFiles::ReadAheadWithScenes();
    engine::SceneFileLoader::ReadAhead(FirstScene(options));
}

bool GameBoot::Boot(const GameOptions& options) {
    g_options = options;
    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    const std::string data = engine::DataFolder::Path();
    if (data.empty()) {
        engine::Log::Error("no data folder: cannot keep the player's progress");
        return false;
    }
    // Set first: the text library's early load opens the default font found under it.
    UseContentFolder(options);
    // A window's first frame shows the texts the last run's first frame kept, if unchanged;
    // the text library then loads once that frame is shown.
    const bool keptTexts =
        !options.headless && engine::TextPictureStore::Open(data + "/first_frame_texts.bin");
    // Headless, frames are drawn offscreen only for pictures or when asked to.
    const bool offscreen = !options.screenshotDir.empty() || options.drawFrames;
    // Else the first frame draws text: its library loads on a helper thread while the
    // preferences are read, the renderer starts and the first scene is built (the window is
    // open: its set-up loads libraries of its own, which a load under way would hold up).
    if ((!options.headless || offscreen) && !keptTexts) engine::Font::LoadLibraryAhead();
    // A damaged store is logged, kept aside and started anew; play goes on either way.
    engine::PrefsStore::Open(data);
    engine::App::AddShutdownCallback([] {
        // The last frame drawn is still in the target: that is the screenshot of a run.
        if (!g_options.screenshotDir.empty() && g_options.sandbox) {
            std::filesystem::create_directories(g_options.screenshotDir);
            engine::RenderSystem::SaveScreenshot(g_options.screenshotDir + "/sandbox.png");
        }
        engine::RenderSystem::Shutdown();
        engine::PrefsStore::Close();
    });

    engine::SceneFileLoader::Install();
#if KELVANE_DEV_MODE
    // The developer panels join the scenes that have an overlay file.
    DevOverlay::Install();
#endif
    engine::AnimAssetFiles::Install();
    engine::EventSystem::ConnectToInput();
    engine::DeviceInfo::SetApiLevel(options.apiLevel);

    if (options.headless) {
        engine::Haptics::UseRecording();
        engine::Browser::UseRecording();
        // Pictures are taken at the default window size; drawn frames are the window's.
        const int width = options.drawFrames ? options.windowWidth : 540;
        const int height = options.drawFrames ? options.windowHeight : 960;
        if (offscreen && !engine::RenderSystem::InitOffscreen(width, height)) return false;
    } else {
        engine::Haptics::UseDesktop();
        if (!engine::RenderSystem::InitWindow(engine::App::Window())) return false;
        // Texts kept from a window of another size, or drawn from a font changed since,
        // would all be drawn again: the text library starts loading now, not in that frame.
        const engine::Renderer& r = *engine::RenderSystem::GetRenderer();
        if (keptTexts && !engine::TextPictureStore::Serves(r.Width(), r.Height()))
            engine::Font::LoadLibraryAhead();
    }

    // The bot and the screenshots hear of the boards before any scene makes one.
    if (options.autoplay >= 0 && !options.sandbox) {
        if (!options.headless) {
            engine::Log::Error(
                "--autoplay needs --headless: the solutions replay on its fixed frame time");
            return false;
        }
        // With screenshots the last win screen is kept up until its picture is taken.
        const bool pictures = !options.screenshotDir.empty();
        AutoplayBot::Install(options.autoplay, pictures ? LevelScreenshots::kWinFrames + 1 : 0,
                             options.soakSeed);
    }
    if (!options.screenshotDir.empty() && !options.sandbox) {
        LevelScreenshots::Install(options.screenshotDir);
        // Only the pictures are looked at: frames in between need not be drawn.
        if (options.headless && options.autoplay >= 0 && !options.drawFrames)
            engine::RenderSystem::SetDrawOnDemand(true);
    }

    if (!engine::World::LoadScene(FirstScene(options))) return false;
    // The start-up hook: runs after the first scene's objects were created.
    MainManager::FirstInit();
    if (!MainManager::TryInstance()) {
        engine::Log::Error("the main manager template is missing from the content");
        return false;
    }
    const ProfileData& p = MainManager::Instance()->GetProfile().Data();
    engine::Log::Info("profile loaded from " + engine::PrefsStore::FilePath() + ": level " +
                      std::to_string(p.Level()) + ", stage " + std::to_string(p.Stage()));
    return true;
}

}  // namespace kelvane
