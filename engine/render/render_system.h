#pragma once
// RenderSystem: the render pass at the end of every frame, and the render target it
// draws into.
//
// Each frame (the World's Render phase): clear to the main camera's background, draw the
// enabled renderers of active objects sorted by layer, order and creation, through the
// main camera; then the overlays (the UI canvas, developer views) in their order; then a
// window shows the frame, while an offscreen target keeps it for reading and PNG files.
// An overlay that says it covers the whole target with opaque pixels this frame hides
// everything drawn before it: the renderers and the overlays below the topmost such one
// are not drawn (what shows is the same, for a fraction of the work).
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

class RenderSystem {
public:
    /// Draws into a new offscreen target of the size in pixels and hooks the pass into
    /// the World. Replaces any earlier target. False (logged) when it cannot be made.
    static bool InitOffscreen(int width, int height);
    /// Draws into the window (an SDL_Window* made by the app layer) and hooks the pass
    /// into the World. Replaces any earlier target. False (logged) on failure.
    static bool InitWindow(void* sdlWindow, bool vsync = true);
    /// Hooks the pass into the World again; needed after World::Reset(), which drops
    /// every hook. Does nothing without a target.
    static void AttachToWorld();
    /// Unhooks the pass, drops the overlays and releases the target and its textures.
    /// Call before SDL_Quit (and before the window is destroyed).
    static void Shutdown();

    /// The current target; nullptr before Init or after Shutdown.
    static Renderer* GetRenderer();

    /// Draws one frame now (the hook calls this). Does nothing without a target.
    static void RenderFrame();
    /// With true, the frame pass draws nothing and SaveScreenshot draws the frame it saves
    /// (the state the last frame left): for headless runs that only want pictures. Kept
    /// until set again or Shutdown.
    static void SetDrawOnDemand(bool onDemand);
    /// Frames drawn since the target was made.
    static long long FramesRendered();
    /// Renderers drawn in the last frame.
    static int LastRendererCount();

    /// Adds a drawing step run after the scene, lower order first (equal orders in the
    /// order added). `covers`, when given, is asked each frame, before anything is drawn
    /// and after the target was cleared, whether the step will paint every pixel of the
    /// target opaquely; then nothing below it is drawn, and the steps below run their
    /// `whileCovered` (when given) in its place. Returns an id for RemoveOverlay.
    static int AddOverlay(std::function<void(Renderer&)> draw, int order = 0,
                          std::function<bool(Renderer&)> covers = {},
                          std::function<void(Renderer&)> whileCovered = {});
    static void RemoveOverlay(int id);

    /// Writes the last frame to a PNG file. A window's frame is drawn again first, since
    /// a shown frame cannot be read back (and so is any frame when drawing on demand). False
    /// (logged) without a target or on failure.
    static bool SaveScreenshot(const std::string& path);
};

}  // namespace engine
