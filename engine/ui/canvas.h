#pragma once
// Canvas: the root of a user-interface tree, drawn in screen space over the world.
//
// A root canvas (one with no Canvas above it) sizes the RectTransform on its object to the
// screen: ScaleFactor() screen pixels per canvas unit, so a layout made for the reference
// resolution fits any screen. The scale blends the width ratio and the height ratio
// geometrically: MatchWidthOrHeight() 0 follows the width, 1 the height. The default 0
// suits portrait phones of every length: the reference width always fits, and the extra
// height of longer phones goes to the stretched panels.
//
// Each enabled root canvas draws its tree through a RenderSystem overlay (after the
// world) whose order is SortingOrder(): canvases with a higher order cover lower ones,
// equal orders draw in the order they were enabled. Within a canvas, objects draw in
// hierarchy order (parent first, then children in sibling order), the graphics of one
// object in component order; what draws last is on top and takes the pointer first. A
// Canvas nested under another canvas is drawn with its parent, as a plain object.
// Other overlays share the order numbers (give developer views orders above the canvases).
// A plain opaque image over the whole screen (Image::CoversTarget) hides what is drawn
// before it: the world and the canvases below are not drawn, and the hidden graphics, of
// the canvases below and of this one before it, are only prepared (Graphic::Prepare), a
// few texts and images a frame, so they show at once when it goes.
// RenderSystem::Shutdown() drops the overlays: a canvas draws again once re-enabled.
#include <cstdint>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/ref.h"
#include "engine/core/math.h"

namespace engine {

class Renderer;

class Canvas : public Component {
public:
    ENGINE_COMPONENT(Canvas)

    ~Canvas() override;
    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The resolution the layout is made for, pixels (default 1080 x 1920).
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r);
    /// 0 scales with the screen's width, 1 with its height, between blends (default 0).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);
    /// Drawing order between root canvases: higher covers lower (default 0).
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    /// Screen pixels per canvas unit for the current screen (Screen::Width/Height).
    float ScaleFactor() const;
    /// The size of the root rectangle in canvas units: the screen over ScaleFactor().
    Vector2 CanvasSize() const;
    /// True when no Canvas sits on an object above this one.
    bool IsRootCanvas() const;

    /// Runs the layout groups of this canvas's tree (parents before children).
    void UpdateLayout();
    /// Draws the tree into the renderer (the overlay calls this).
    void Draw(Renderer& renderer);
    /// True when the tree, as it will be drawn in the renderer's current frame, has a
    /// graphic that paints the whole target opaquely; Draw in the same frame then starts
    /// drawing from it (the overlay asks this before the frame is drawn).
    bool FindCover(Renderer& renderer);
    /// Prepares the tree's graphics without drawing them (the overlay calls this while a
    /// canvas above covers the target).
    void PrepareHidden(Renderer& renderer);

    /// Enabled root canvases in drawing order (lowest first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    /// Runs the layout groups of every enabled root canvas now.
    static void ForceUpdateCanvases();

private:
    void AddToOverlays();
    void RemoveFromOverlays();

    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    int _sortingOrder = 0;

    mutable float _scale = 0.0f;  // ScaleFactor() for the screen size below; 0: not known
    mutable int _scaleScreenW = 0;
    mutable int _scaleScreenH = 0;
    int _overlayId = 0;
    Ref<SceneObject> _cover;         // the object FindCover found
    std::int64_t _coverFrame = -1;  // the renderer's frame it was found in
    unsigned long long _enableSequence = 0;  // ties of equal orders, as the overlays run
    bool _listed = false;
};

}  // namespace engine
