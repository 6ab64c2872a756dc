#pragma once
// ShapeRenderer: a vector shape (circle, box, rounded box, polygon, capsule, line) in the
// renderer's colour, with an optional outline.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/affine2.h"
#include "engine/render/renderer_component.h"
#include "engine/render/shape_geometry.h"
#include "engine/render/tessellator.h"

namespace engine {

/// Draws one shape in local units of its object, centred on the object (points of
/// polygons and lines are local points). Position, rotation and scale come from the
/// Transform. The fill uses MaterialColor(); the outline, a stroke of OutlineWidth()
/// along the edge, uses the "_OutlineColor" property (the outline colour unless
/// overridden); lines have no outline. Geometry is rebuilt only when a shape value changes.
/// Besides the "Renderer.*" properties, clips drive "ShapeRenderer.size.x",
/// "ShapeRenderer.size.y" and "ShapeRenderer.radius" (floats, local units).
class ShapeRenderer : public RendererComponent {
public:
    ENGINE_COMPONENT(ShapeRenderer)

    void Visit(FieldVisitor& v) override;
    void Draw(const DrawContext& ctx) override;

    /// The kind of shape (default Circle).
    EShape Shape() const { return _shape; }
    void SetShape(EShape s);
    /// Circle radius in local units (default 0.5).
    float Radius() const { return _radius; }
    void SetRadius(float r);
    /// Segments of a full circle for circles and rounded parts (3..256, default 32).
    int Segments() const { return _segments; }
    void SetSegments(int n);
    /// Box, rounded box and capsule size in local units (default 1 x 1).
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 s);
    /// Corner radius of the rounded box in local units (default 0.1).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r);
    /// Polygon corners or line points, local units.
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    /// Line width in local units (default 0.1).
    float LineWidth() const { return _lineWidth; }
    void SetLineWidth(float w);
    /// A line that joins its last point to its first (default false).
    bool Closed() const { return _closed; }
    void SetClosed(bool closed);
    /// Whether the inside is filled (default true); lines ignore it.
    bool Filled() const { return _filled; }
    void SetFilled(bool filled) { _filled = filled; }
    /// Width of the outline in local units; 0 draws none (default).
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w);
    /// The outline's base colour (the "_OutlineColor" property, default black).
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color c) { _outlineColor = c; }

    /// The local triangles of the fill (rebuilt on demand).
    const Mesh& FillMesh();

protected:
    Color DefaultPropertyColor(const std::string& name) const override;

private:
    void Rebuild();

    EShape _shape = EShape::Circle;
    float _radius = 0.5f;
    int _segments = 32;
    Vector2 _size{1.0f, 1.0f};
    float _cornerRadius = 0.1f;
    std::vector<Vector2> _points;
    float _lineWidth = 0.1f;
    bool _closed = false;
    bool _filled = true;
    float _outlineWidth = 0.0f;
    Color _outlineColor = Color::Black();

    bool _dirty = true;
    Mesh _fill;
    Mesh _outline;
    std::vector<Vector2> _edge;  // scratch: the shape's outline points
};

}  // namespace engine
