// Renders a board of gameplay pieces offscreen to a PNG file, so that the pieces can be
// looked at without a window; with --icons it also draws every skin of the catalogue to the
// picture its store item names.
//
//   kelvane-pieces-picture --board tests/fixtures/pieces/templates/test/board.json
//                          --out build/pieces.png [--frames 40] [--skin skin_eyes] [--icons]
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/content/asset_store.h"
#include "engine/content/content_path.h"
#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/basket.h"
#include "game/gameplay/key_spawner.h"
#include "game/gameplay/object_spawner.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBoardWidth = 5.71f;  // metres the camera shows across

// Parse insists on board and out; the other fields keep the values given here when their flags are
// absent.
struct Options {
    std::string board;
    std::string out;
    int frames = 40;
    std::string skin = "skin_eyes";
    bool icons = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // On success this moves i onto the value it took, and the loop's own ++i then steps past
        // it. A known flag with nothing after it gets false here, matches none of the later tests
        // and ends at return false, just like an unknown flag.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--board" && next(o.board)) continue;
        if (a == "--out" && next(o.out)) continue;
        if (a == "--skin" && next(o.skin)) continue;
        if (a == "--frames" && next(v)) {
            // Text that is not a number reads as 0, and with 0 or less RenderBoard takes its
            // picture without running a frame.
            o.frames = std::atoi(v.c_str());
            continue;
        }
        if (a == "--icons") {
            o.icons = true;
            continue;
        }
        return false;
    }
    return !o.board.empty() && !o.out.empty();
}

engine::Camera* MakeCamera(float orthographicSize, engine::Color background) {
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->Owner().SetTag("MainCamera");
    camera->SetOrthographicSize(orthographicSize);
    camera->SetBackgroundColor(background);
    return camera;
}

bool RenderBoard(const Options& o) {
    std::string text, why;
    if (!engine::ContentPath::ReadFile(o.board, text, why)) {
        engine::Log::Error(o.board + ": " + why);
        return false;
    }
    engine::ContentError err;
    engine::SceneObject* prototype = engine::TemplateLoader::Build(text, o.board, err);
    if (!prototype) {
        engine::Log::Error(err.Text());
        return false;
    }
    const int width = 1080, height = 1920;
    if (!engine::RenderSystem::InitOffscreen(width, height)) return false;
    // The orthographic size is half the height in view, so the width wanted is divided by twice
    // the aspect ratio: 2 * 1080 / 1920 = 1.125, and 5.71 / 1.125 gives about 5.08. The leading
    // 2.0f keeps the sum in floats; 1080 / 1920 in whole numbers would be 0.
    MakeCamera(kBoardWidth / (2.0f * width / height), {0.13f, 0.15f, 0.2f, 1.0f});
    // The copy must be made before the prototype is destroyed; from here on only the copy is used.
    engine::SceneObject* board = engine::Instantiate(prototype);
    engine::SceneObject::DestroyImmediate(prototype);

    // Stored before any spawner runs, so that a ball looking up the selected skin as it is spawned
    // finds this one.
    kelvane::Saves::SelectedStoreItem().SetValue(o.skin);
    for (auto* keys : board->GetComponentsInChildren<kelvane::KeySpawner>()) keys->SpawnKey();
    // White remains if no spawner yields a ball; with several balls, the last one's colour is
    // given to each basket.
    engine::Color ballColor = engine::Color::White();
    for (auto* spawner : board->GetComponentsInChildren<kelvane::ObjectSpawner>())
        if (auto* ball = dynamic_cast<kelvane::BallObject*>(spawner->SpawnObject())) {
            ball->SetActive(true);
            ballColor = ball->BallColor();
        }
    // The basket shows its fluid as it does once a ball is in.
    for (auto* basket : board->GetComponentsInChildren<kelvane::Basket>()) basket->PlayEffect(ballColor, nullptr);
    // Time passes in fixed steps whatever the speed of the machine: the default 40 frames are
    // about 0.67 seconds of play.
    for (int i = 0; i < o.frames; ++i) engine::World::Frame(kFrame);
    // The picture has to be taken before DestroyAll empties the world, so its result is kept for
    // the return.
    const bool saved = engine::RenderSystem::SaveScreenshot(o.out);
    engine::World::DestroyAll();
    return saved;
}

// Each skin's look alone on a clear background, written where its item says its picture is.
bool RenderIcons() {
    const auto* list = engine::AssetStore::Get<kelvane::SkinsList>("assets/store/skins_list");
    if (!list) return false;
    bool ok = true;
    for (const auto& ref : list->Skins()) {
        const kelvane::SkinItemSettings* skin = ref.Get();
        // An entry that resolves to nothing or has no sprite is passed over and does not count as
        // a failure. A path that Check refuses does count, yet the loop goes on to the remaining
        // skins.
        if (!skin || !skin->Sprite()) continue;
        std::string why;
        const std::string& path = skin->Sprite()->Path();
        // Checked before the path is joined to the content root, so a refused path leads to no
        // folder or file being made.
        if (!engine::ContentPath::Check(path, why)) {
            engine::Log::Error(ref.path + ": picture \"" + path + "\": " + why);
            ok = false;
            continue;
        }
        const std::filesystem::path file = std::filesystem::path(engine::ContentPath::Root()) / path;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!engine::RenderSystem::InitOffscreen(192, 192)) return false;
        // The target is square, so 0.24 shows 0.48 units both across and up, or 400 pixels to a
        // unit at 192 pixels. The camera is made anew for each skin because DestroyAll below
        // removes it along with the skin.
        MakeCamera(0.24f, engine::Color::Clear());
        engine::Instantiate(skin->Template().Prototype());
        engine::World::Frame(kFrame);
        // The save stands on the left of && so that it runs even after an earlier failure; the
        // other way round, one failed skin would stop the rest from being written.
        ok = engine::RenderSystem::SaveScreenshot(file.string()) && ok;
        engine::World::DestroyAll();
        engine::World::Frame(kFrame);
    }
    return ok;
}

}  // namespace

// Exit codes: 2 for a command line Parse refuses, 1 when setup or a picture fails, 0 when all went
// well.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --board BOARD.json --out OUT.png [--frames N] [--skin ID] [--icons]\n",
                     argv[0]);
        return 2;
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A scratch preferences store, so the player's own is never touched.
    char scratch[] = "/tmp/kelvane-pieces-XXXXXX";
    // mkdtemp writes the real folder name over the X's, so scratch must be a writable array. The
    // lines below, and the removal at the end, use the name it leaves there.
    if (!::mkdtemp(scratch)) return 1;
    engine::DataFolder::SetOverride(scratch);
    engine::PrefsStore::Open(scratch);

    bool ok = RenderBoard(options);
    // Icons are drawn only after the board was saved; RenderBoard has emptied the world by then,
    // so no board piece shows up in them.
    if (ok && options.icons) ok = RenderIcons();

    engine::RenderSystem::Shutdown();
    // The store is closed before its folder is deleted.
    engine::PrefsStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (ok) std::printf("%s\n", options.out.c_str());
    return ok ? 0 : 1;
}
