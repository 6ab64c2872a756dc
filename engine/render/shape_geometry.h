#pragma once
// The geometry of the vector shapes, shared by every renderer that draws them: the filled
// triangles of a shape in local units and their placement in the frame's batch.
#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/math.h"
#include "engine/render/tessellator.h"

namespace engine {

class Renderer;

/// The kinds of shape; stored in content as their numbers.
enum class EShape { Circle = 0, Box = 1, RoundedBox = 2, Polygon = 3, Capsule = 4, Line = 5 };

/// The measures of one shape in local units, centred on the origin. Which ones count
/// depends on the kind; the defaults are the ShapeRenderer's.
struct ShapeMeasures {
    float radius = 0.5f;        ///< circles; nothing is drawn at 0 or less
    Vector2 size{1.0f, 1.0f};   ///< boxes, rounded boxes and capsules
    float cornerRadius = 0.1f;  ///< rounded boxes
    int segments = 32;          ///< of a full circle, for round parts (3..256)
    float lineWidth = 0.1f;     ///< lines; nothing is drawn at 0 or less
    bool closed = false;        ///< lines: the last point joins the first
    /// Polygon corners or line points; nullptr for none. Not owned: read during the call.
    const std::vector<Vector2>* points = nullptr;
};

/// Builds the shape's filled triangles into `fill` and, for every kind but Line, its
/// outline (counter-clockwise, a polygon's points as given) into `edge`; both are
/// replaced. Lines are a stroke of the line width along the points and leave `edge` empty.
void BuildShapeFill(EShape shape, const ShapeMeasures& measures, std::vector<Vector2>& edge,
                    Mesh& fill);

/// Appends the mesh to the frame, its local points mapped to target pixels by `toPixel`,
/// in one colour. Nothing is added for an empty mesh or a colour of alpha 0 or less.
void EmitMesh(Renderer& renderer, const Affine2& toPixel, const Mesh& mesh, Color color);

}  // namespace engine
