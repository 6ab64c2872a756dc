/*
 * Builds 2D outlines and turns point lists into indexed triangles, keeping no state between calls.
 * The outline functions append counter-clockwise points to the caller's list without clearing it,
 * while the fills and the stroke clear their mesh first. Convex outlines become a fan; other
 * polygons are clipped ear by ear, with the fan as fallback. A stroke lays two edge positions per
 * point and joins neighbouring pairs with quads.
 */
#include "engine/render/tessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

// Positive when b points counter-clockwise from a, negative when clockwise; the winding, ear and
// inside tests all rest on this sign.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise points. The unit square from (0,0) gives crosses 0,
// 1, 1, 0, so an area of 1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Counter-clockwise triangle: inside or on an edge.
    return Cross(b - a, p - a) >= -kEpsilon && Cross(c - b, p - b) >= -kEpsilon &&
           Cross(a - c, p - c) >= -kEpsilon;
}

// Appends steps+1 points of an arc, counter-clockwise from fromDeg over spanDeg.
void ArcPoints(Vector2 centre, float radius, float fromDeg, float spanDeg, int steps,
               std::vector<Vector2>& out) {
    // Both ends of the arc are included, and steps must be at least 1 because it divides the span.
    for (int i = 0; i <= steps; ++i) {
        float t =
            (fromDeg + spanDeg * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
}

}  // namespace

void Tessellator::CircleOutline(float radius, int segments, std::vector<Vector2>& out) {
    segments = std::clamp(segments, 3, 256);
    // Stops before the full turn, so the first point is not repeated; the closing edge is implied.
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
}

// One negative side would turn the corners clockwise, which is why RoundedBoxOutline passes
// absolute sides.
void Tessellator::BoxOutline(Vector2 size, std::vector<Vector2>& out) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.push_back({-hx, -hy});
    out.push_back({hx, -hy});
    out.push_back({hx, hy});
    out.push_back({-hx, hy});
}

void Tessellator::RoundedBoxOutline(Vector2 size, float cornerRadius, int segments,
                                    std::vector<Vector2>& out) {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    float r = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));
    if (r <= kEpsilon) {
        BoxOutline({hx * 2.0f, hy * 2.0f}, out);
        return;
    }
    // Each corner takes a quarter of the circle's segments: 32 gives 8 steps, so 9 points a corner
    // and 36 in all.
    int steps = std::max(1, std::clamp(segments, 4, 256) / 4);
    ArcPoints({hx - r, -hy + r}, r, -90.0f, 90.0f, steps, out);
    ArcPoints({hx - r, hy - r}, r, 0.0f, 90.0f, steps, out);
    ArcPoints({-hx + r, hy - r}, r, 90.0f, 90.0f, steps, out);
    ArcPoints({-hx + r, -hy + r}, r, 180.0f, 90.0f, steps, out);
}

void Tessellator::CapsuleOutline(Vector2 size, int segments, std::vector<Vector2>& out) {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    int steps = std::max(2, std::clamp(segments, 4, 256) / 2);
    // The straight sides are simply the gaps between the two arcs. A 2 x 6 size gives r = 1 with
    // arc centres at y = -2 and y = 2.
    if (hy >= hx) {
        float r = hx;
        ArcPoints({0.0f, -hy + r}, r, 180.0f, 180.0f, steps, out);
        ArcPoints({0.0f, hy - r}, r, 0.0f, 180.0f, steps, out);
    } else {
        float r = hy;
        ArcPoints({hx - r, 0.0f}, r, -90.0f, 180.0f, steps, out);
        ArcPoints({-hx + r, 0.0f}, r, 90.0f, 180.0f, steps, out);
    }
}

void Tessellator::FillConvex(const std::vector<Vector2>& outline, Mesh& out) {
    out.Clear();
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    out.positions = outline;
    out.indices.reserve(static_cast<std::size_t>(n - 2) * 3);
    // Every triangle shares point 0, so n points give n - 2 of them: four points give 0,1,2 and
    // 0,2,3.
    for (int i = 1; i + 1 < n; ++i) {
        out.indices.push_back(0);
        out.indices.push_back(i);
        out.indices.push_back(i + 1);
    }
}

void Tessellator::FillPolygon(const std::vector<Vector2>& points, Mesh& out) {
    out.Clear();
    const int n = static_cast<int>(points.size());
    if (n < 3) return;
    out.positions = points;
    float area = SignedArea(points);
    // A flat outline keeps its positions but gets no triangles.
    if (std::fabs(area) <= kEpsilon) return;
    // Work on a counter-clockwise ring of indices.
    std::vector<int> ring(static_cast<std::size_t>(n));
    // Only the index order is reversed for clockwise input (3, 2, 1, 0 for four points), so
    // positions stay as the caller gave them.
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;
    out.indices.reserve(static_cast<std::size_t>(n - 2) * 3);
    // Counts failed corners in a row; each clipped ear resets it, so it passes the ring's size
    // only after a full lap without success.
    int guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
        Vector2 a = points[static_cast<std::size_t>(ia)], b = points[static_cast<std::size_t>(ib)],
                c = points[static_cast<std::size_t>(ic)];
        // Only a corner turning left can be an ear; reflex and nearly straight ones are passed
        // over.
        bool ear = Cross(b - a, c - b) > kEpsilon;
        if (ear) {
            for (std::size_t k = 0; k < m && ear; ++k) {
                int ip = ring[k];
                if (ip == ia || ip == ib || ip == ic) continue;
                if (InTriangle(points[static_cast<std::size_t>(ip)], a, b, c)) ear = false;
            }
        }
        if (ear) {
            out.indices.insert(out.indices.end(), {ia, ib, ic});
            // Removing the tip b leaves i on the corner after it; if b was last in the ring, i
            // returns to 0.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            if (i >= ring.size()) i = 0;
        } else {
            i = (i + 1) % m;
            if (++guard > static_cast<int>(m)) {
                // No ear left: the outline crosses itself. A fan still covers it.
                FillConvex(points, out);
                return;
            }
        }
    }
    out.indices.insert(out.indices.end(), {ring[0], ring[1], ring[2]});
}

void Tessellator::Stroke(const std::vector<Vector2>& points, float width, const float* widths,
                         bool closed, Mesh& out) {
    out.Clear();
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    const int segs = closed ? n : n - 1;
    // Direction of each segment; a zero-length one borrows its neighbour's.
    std::vector<Vector2> dir(static_cast<std::size_t>(segs));
    bool any = false;
    for (int s = 0; s < segs; ++s) {
        Vector2 d =
            points[static_cast<std::size_t>((s + 1) % n)] - points[static_cast<std::size_t>(s)];
        float len = d.Magnitude();
        // A zero vector marks a segment too short to have a direction, to be filled in by the
        // passes below.
        dir[static_cast<std::size_t>(s)] = len > kEpsilon ? d / len : Vector2{};
        any = any || len > kEpsilon;
    }
    if (!any) return;
    // The forward pass copies from the previous segment, which leaves only a leading run of zeros;
    // the backward pass fills that from the first real direction.
    for (int s = 1; s < segs; ++s)
        if (dir[static_cast<std::size_t>(s)] == Vector2{})
            dir[static_cast<std::size_t>(s)] = dir[static_cast<std::size_t>(s - 1)];
    for (int s = segs - 2; s >= 0; --s)
        if (dir[static_cast<std::size_t>(s)] == Vector2{})
            dir[static_cast<std::size_t>(s)] = dir[static_cast<std::size_t>(s + 1)];

    out.positions.resize(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        // When widths is given it must hold one entry for each point.
        float hw = 0.5f * (widths ? widths[i] : width);
        Vector2 dIn, dOut;
        if (closed) {
            dIn = dir[static_cast<std::size_t>((i + segs - 1) % segs)];
            dOut = dir[static_cast<std::size_t>(i % segs)];
        } else {
            // At the ends of an open stroke both directions are the same segment, so the stroke is
            // cut off square there.
            dIn = dir[static_cast<std::size_t>(std::max(i - 1, 0))];
            dOut = dir[static_cast<std::size_t>(std::min(i, segs - 1))];
        }
        // Normals point left of travel: direction (1, 0) gives (0, 1).
        Vector2 nIn{-dIn.y, dIn.x}, nOut{-dOut.y, dOut.x};
        Vector2 miter = (nIn + nOut).Normalized();
        float scale = 1.0f;
        if (miter == Vector2{}) {
            miter = nIn;  // the stroke turns back on itself
        } else {
            // Long spikes at sharp corners are cut at four half-widths.
            scale = 1.0f / std::max(Vector2::Dot(miter, nOut), 0.25f);
        }
        Vector2 off = miter * (hw * scale);
        const Vector2 p = points[static_cast<std::size_t>(i)];
        out.positions[static_cast<std::size_t>(2 * i)] = p + off;
        out.positions[static_cast<std::size_t>(2 * i + 1)] = p - off;
    }
    out.indices.reserve(static_cast<std::size_t>(segs) * 6);
    for (int s = 0; s < segs; ++s) {
        // The modulo leads a closed stroke's last segment back to the first pair: with three
        // points, s = 2 gives a = 4 and b = 0.
        int a = 2 * s, b = 2 * ((s + 1) % n);
        out.indices.insert(out.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

}  // namespace engine
