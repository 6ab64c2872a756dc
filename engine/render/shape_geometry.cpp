/*
 * Turns shape measures into triangles and places them in a frame's batch. BuildShapeFill first
 * makes the outline in local units and then fills it, except for lines, which are stroked
 * directly. EmitMesh later maps the result to pixels, so one built mesh can be drawn under many
 * transforms.
 */
#include "engine/render/shape_geometry.h"

#include "engine/render/renderer.h"

namespace engine {

void BuildShapeFill(EShape shape, const ShapeMeasures& m, std::vector<Vector2>& edge, Mesh& fill) {
    static const std::vector<Vector2> kNoPoints;
    const std::vector<Vector2>& points = m.points ? *m.points : kNoPoints;
    fill.Clear();
    edge.clear();
    if (shape == EShape::Line) {
        if (m.lineWidth > 0.0f) Tessellator::Stroke(points, m.lineWidth, nullptr, m.closed, fill);
        return;
    }
    bool convex = true;
    switch (shape) {
        case EShape::Circle:
            // At 0 or less the edge stays empty.
            if (m.radius > 0.0f) Tessellator::CircleOutline(m.radius, m.segments, edge);
            break;
        case EShape::Box:
            Tessellator::BoxOutline(m.size, edge);
            break;
        case EShape::RoundedBox:
            Tessellator::RoundedBoxOutline(m.size, m.cornerRadius, m.segments, edge);
            break;
        case EShape::Capsule:
            Tessellator::CapsuleOutline(m.size, m.segments, edge);
            break;
        case EShape::Polygon:
            edge = points;
            // The given points may bend inwards, so they take the general polygon fill.
            convex = false;
            break;
        case EShape::Line:
            break;
    }
    if (convex)
        Tessellator::FillConvex(edge, fill);
    else
        Tessellator::FillPolygon(edge, fill);
}

void EmitMesh(Renderer& renderer, const Affine2& toPixel, const Mesh& mesh, Color color) {
    const int nv = static_cast<int>(mesh.positions.size());
    const int ni = static_cast<int>(mesh.indices.size());
    // Leaving before Allocate keeps an invisible mesh from starting a new batch.
    if (nv == 0 || ni == 0 || color.a <= 0.0f) return;
    GeometrySpan s = renderer.Allocate(nv, ni, nullptr);
    const Color32 c = Color32::From(color);
    for (int i = 0; i < nv; ++i)
        s.vertices[i] = {toPixel.Apply(mesh.positions[static_cast<std::size_t>(i)]), c, {}};
    // Mesh indices count from 0 but the batch may already hold vertices: with baseVertex 40, index
    // 2 becomes 42.
    for (int i = 0; i < ni; ++i)
        s.indices[i] = mesh.indices[static_cast<std::size_t>(i)] + s.baseVertex;
}

}  // namespace engine
