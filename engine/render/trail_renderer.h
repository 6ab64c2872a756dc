#pragma once
// TrailRenderer: a ribbon behind a moving object, fading over its lifetime.
#include <stdexcept>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/render/renderer_component.h"
#include "engine/render/tessellator.h"

namespace engine {

/// Records the object's world position after each frame's updates (LateUpdate) while
/// enabled and emitting: a new point once the object is MinVertexDistance() from the last
/// one. Points live Time() seconds of game time. Drawn as a strip from the object (the
/// newest end: StartWidth, StartColor) back to the oldest point (EndWidth, EndColor), the
/// gradient multiplied by MaterialColor().
class TrailRenderer : public RendererComponent {
public:
    ENGINE_COMPONENT(TrailRenderer)

    void Visit(FieldVisitor& v) override;
    void LateUpdate() override;
    void Draw(const DrawContext& ctx) override;

    /// Seconds a point lives (default 0.5).
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    /// Width at the object, world units (default 0.2).
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    /// Width at the oldest point, world units (default 0).
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }
    /// Colour at the object (default white).
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    /// Colour at the oldest point (default transparent white).
    Color EndColor() const { return _endColor; }
    void SetEndColor(Color c) { _endColor = c; }
    /// World distance the object moves before a new point is recorded (default 0.1).
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    /// Whether new points are recorded (default true); old ones still expire.
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    /// Removes every recorded point.
    void Clear() {
        _points.clear();
        _oldest = 0;
    }
    /// Recorded points, oldest first.
    int PositionCount() const { return static_cast<int>(_points.size() - _oldest); }
    /// World position of recorded point i (0 is the oldest); throws std::out_of_range
    /// outside 0 <= i < PositionCount().
    Vector2 GetPosition(int i) const {
        if (i < 0 || i >= PositionCount()) throw std::out_of_range("TrailRenderer::GetPosition");
        return _points[_oldest + static_cast<std::size_t>(i)].position;
    }

private:
    struct Point {
        Vector2 position;
        double time;  // game time it was recorded at
    };
    /// Drops the points expired at game time now; the oldest point has expired (LateUpdate
    /// found it).
    void Expire(double now);
    /// Removes the points before index live, the expired ones, from the list.
    void DropExpired(std::size_t live);

    // What LateUpdate reads each frame, together.
    float _time = 0.5f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    // The recorded points from _oldest on, oldest first; the ones before it have expired
    // and go when they are half the list (or all of it).
    std::vector<Point> _points;
    std::size_t _oldest = 0;

    float _startWidth = 0.2f;
    float _endWidth = 0.0f;
    Color _startColor = Color::White();
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Scratch for drawing, kept to avoid allocations each frame.
    std::vector<Vector2> _strip;
    std::vector<float> _widths;
    std::vector<float> _ages;
    Mesh _mesh;
};

}  // namespace engine
