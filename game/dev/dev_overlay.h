#pragma once
// DevOverlay: brings the developer panels into the game in the developer build.
//
// The panels are content of their own: the scene file of a scene NAME may have an overlay
// file "DevNAME" (content/scenes/DevGame.json for the game scene). Install() makes the
// world's scene loader build every scene from its file and then add the roots of its
// overlay, when there is one, to the same scene: they wake after the scene's own roots and
// go when the scene is unloaded. The shipped build never installs it, so it never reads an
// overlay file and never meets the developer components they name.
#include <string>

namespace engine {
class Scene;
}

namespace kelvane {

class DevOverlay {
public:
    /// Installs the loader into the world (again after each World::Reset).
    static void Install();
    /// Builds the named scene from its file, then adds its overlay's roots. False (logged)
    /// only when the scene itself does not load; a bad overlay is logged and left out.
    static bool Load(engine::Scene& scene, const std::string& name);
    /// The name of a scene's overlay: "Dev" followed by the scene's name.
    static std::string OverlayOf(const std::string& name);
};

}  // namespace kelvane
