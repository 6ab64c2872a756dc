#pragma once
// Camera: the orthographic view of the world that the render pass draws through.
//
// Coordinate spaces:
// - world: units of the scene (metres), y up;
// - viewport: 0..1 across the visible area, origin bottom-left, y up;
// - screen: pixels of the render target, origin bottom-left, y up (touches arrive so).
// The view is centred on the camera's world position and turned by its rotation; it
// spans OrthographicSize() world units from centre to top and Aspect() times that to the
// sides, so any target shape shows the same height of world.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/math.h"
#include "engine/core/affine2.h"

namespace engine {

class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    /// Half the view's height in world units (default 5); values below 1e-4 are raised.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    /// The colour the frame is cleared to.
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    /// Size of the target in pixels (Screen's width and height).
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the target.
    float Aspect() const;
    /// Half the view's width in world units.
    float HalfWidth() const { return _orthographicSize * Aspect(); }

    /// A world point in viewport units (0..1 across the view, origin bottom-left).
    Vector2 WorldToViewportPoint(Vector2 world) const;
    /// The world point at a viewport point.
    Vector2 ViewportToWorldPoint(Vector2 viewport) const;
    /// A world point in screen pixels (origin bottom-left, y up).
    Vector2 WorldToScreenPoint(Vector2 world) const;
    /// The world point at a screen pixel position (origin bottom-left, y up).
    Vector2 ScreenToWorldPoint(Vector2 screen) const;

    /// World units to target pixels with origin top-left and y down (the render pass).
    Affine2 WorldToPixel() const;

    /// The first active, enabled camera tagged "MainCamera"; else the first active,
    /// enabled camera (in the order they were enabled); nullptr when none.
    static Camera* Main();

private:
    // World point relative to the camera, in the camera's unrotated frame.
    Vector2 ToView(Vector2 world) const;
    Vector2 FromView(Vector2 view) const;
    void Unlist();

    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    bool _listed = false;
};

}  // namespace engine
