/*
 * Fills one scene from up to two files. Load builds the named scene first and gives up if that
 * fails; after that the overlay can only add to the scene, not change the result.
 */
#include "game/dev/dev_overlay.h"

#include "engine/content/content_path.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kelvane {

void DevOverlay::Install() { engine::World::SetSceneLoader(&DevOverlay::Load); }

std::string DevOverlay::OverlayOf(const std::string& name) { return "Dev" + name; }

bool DevOverlay::Load(engine::Scene& scene, const std::string& name) {
    if (!engine::SceneFileLoader::Load(scene, name)) return false;
    const std::string overlay = OverlayOf(name);
    // A scene without an overlay is normal, so it returns quietly before the loader could fail.
    if (!engine::ContentPath::Exists(engine::ContentPath::SceneKey(overlay))) return true;
    // The scene plays on without its developer panels when their file is bad.
    if (!engine::SceneFileLoader::Load(scene, overlay))
        engine::Log::Error("the developer panels of scene '" + name + "' did not load");
    return true;
}

}  // namespace kelvane
