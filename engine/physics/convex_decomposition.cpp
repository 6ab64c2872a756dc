/*
 * Splits an outline into convex pieces in four stages, each relying on the one before. Split first
 * cleans the corners, then refuses outlines whose edges meet, then turns the rest
 * counter-clockwise, since the ear and convexity tests read a positive turn as an outward corner.
 * A convex outline within the limit is returned whole; others are cut into triangles that are
 * merged again in pairs. Triangles and merged loops hold indices into the cleaned corners, so
 * shared edges are found by exact comparison, and become points only at the end.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Twice the signed area; positive for counter-clockwise.
float SignedArea2(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a;
}

// Orientation of c against the line a->b, with a tolerance scaled to the edge lengths.
int Orient(Vector2 a, Vector2 b, Vector2 c) {
    // The cross product grows with the square of the size, so the tolerance does too, and the
    // answer is the same for small and large outlines. With a (0,0), b (1,0) and c (2,0.000001)
    // the product is 1e-6 against a limit of 4e-6, which counts as straight.
    float cr = Cross(b - a, c - a);
    float scale = std::max((b - a).SqrMagnitude(), (c - a).SqrMagnitude());
    if (std::fabs(cr) <= 1e-6f * scale) return 0;
    return cr > 0.0f ? 1 : -1;
}

// Only a bounding box test: it is right just for a point already known to lie on the line through
// a and b, as SegmentsMeet makes sure with Orient first.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    // A true crossing has each segment's ends on strictly opposite sides of the other; the checks
    // below catch touching ends and overlaps along one line.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
    if (o1 == 0 && OnSegment(a, b, c)) return true;
    if (o2 == 0 && OnSegment(a, b, d)) return true;
    if (o3 == 0 && OnSegment(c, d, a)) return true;
    if (o4 == 0 && OnSegment(c, d, b)) return true;
    return false;
}

// Expects counter-clockwise corners. Flat corners pass, which matters when merging leaves one on a
// straight side.
bool IsConvex(const std::vector<Vector2>& p) {
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        if (Orient(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// The border counts as inside, so a corner merely touching a candidate ear also blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

std::vector<Vector2> Clean(const std::vector<Vector2>& in, float weld) {
    std::vector<Vector2> p;
    const float weld2 = weld * weld;
    // Distance is measured from the last corner kept, not the last one read: with weld 0.1 and x
    // at 0, 0.06 and 0.12, the second is dropped and the third stays.
    for (Vector2 v : in)
        if (p.empty() || (v - p.back()).SqrMagnitude() > weld2) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= weld2) p.pop_back();
    // Drop corners on a straight line until none is left.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            std::size_t n = p.size();
            Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            // The dot product limits this to corners where the line runs on. A spike such as
            // (0,0), (2,0), (1,0) gives -2 and is kept.
            if (Orient(a, b, c) == 0 && Vector2::Dot(b - a, c - b) >= 0.0f) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Removing a corner changes the angle at both neighbours, so the scan starts
                // again.
                break;
            }
        }
    }
    return p;
}

// Ear clipping of a simple counter-clockwise polygon into triangles of indices.
bool Triangulate(const std::vector<Vector2>& p, std::vector<std::vector<int>>& tris) {
    std::vector<int> idx(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    while (idx.size() > 3) {
        bool clipped = false;
        const std::size_t n = idx.size();
        for (std::size_t i = 0; i < n; ++i) {
            int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            Vector2 a = p[static_cast<std::size_t>(ia)], b = p[static_cast<std::size_t>(ib)],
                    c = p[static_cast<std::size_t>(ic)];
            if (Orient(a, b, c) <= 0) continue;  // reflex or flat corner: no ear
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(p[static_cast<std::size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // Removing the tip ib leaves ia->ic as an edge of the remainder, while the triangle
            // holds ic->ia; Join looks for just such opposite edges.
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Without an ear the loop would never shrink, so the attempt ends here; Split reports it
        // as self-intersecting.
        if (!clipped) return false;
    }
    // The last three corners may be flat, and then add no triangle.
    if (Orient(p[static_cast<std::size_t>(idx[0])], p[static_cast<std::size_t>(idx[1])],
               p[static_cast<std::size_t>(idx[2])]) > 0)
        tris.push_back(idx);
    return true;
}

// Joins two index loops sharing the edge u->v (in a) and v->u (in b); empty when they do not.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b) {
    // Example: a {0,1,2} and b {0,2,3} share 2->0 and 0->2, which gives {0,1,2,3}.
    const std::size_t na = a.size(), nb = b.size();
    for (std::size_t i = 0; i < na; ++i) {
        int u = a[i], v = a[(i + 1) % na];
        for (std::size_t j = 0; j < nb; ++j) {
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            std::vector<int> out;
            // a from v round to u, then b from u (exclusive) round to v (exclusive).
            for (std::size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);
            // Starts at 2 because b[j] and b[j + 1] are v and u, already copied from a.
            for (std::size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);
            return out;
        }
    }
    return {};
}

std::vector<Vector2> Points(const std::vector<Vector2>& p, const std::vector<int>& loop) {
    std::vector<Vector2> out;
    out.reserve(loop.size());
    for (int i : loop) out.push_back(p[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace

ConvexDecomposition::Result ConvexDecomposition::Split(const std::vector<Vector2>& outline,
                                                       int maxVertices, float weldDistance,
                                                       std::vector<std::vector<Vector2>>& pieces) {
    // Cleared first and filled only on success, so every failure leaves the list empty.
    pieces.clear();
    std::vector<Vector2> p = Clean(outline, weldDistance);
    if (p.size() < 3) return Result::TooFewPoints;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return Result::SelfIntersecting;
        }
    }
    const float area2 = SignedArea2(p);
    if (std::fabs(area2) < 1e-9f) return Result::TooFewPoints;
    if (area2 < 0.0f) std::reverse(p.begin(), p.end());

    // No piece can have fewer corners than a triangle.
    maxVertices = std::max(maxVertices, 3);
    if (IsConvex(p) && static_cast<int>(n) <= maxVertices) {
        pieces.push_back(p);
        return Result::Ok;
    }

    std::vector<std::vector<int>> loops;
    if (!Triangulate(p, loops)) return Result::SelfIntersecting;

    // Merge neighbouring pieces while the union stays convex and small enough, so that
    // fewer inner edges remain for bodies to catch on.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < loops.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < loops.size() && !merged; ++j) {
                // The two shared corners are counted in both loops, hence minus 2: two triangles
                // join into 4 corners.
                if (loops[i].size() + loops[j].size() - 2 > static_cast<std::size_t>(maxVertices))
                    continue;
                std::vector<int> joined = Join(loops[i], loops[j]);
                if (joined.empty() || !IsConvex(Points(p, joined))) continue;
                loops[i] = std::move(joined);
                // Since j is greater than i, the erase leaves loops[i] in place. Each merge
                // removes one loop, so the search ends.
                loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    for (auto& loop : loops) pieces.push_back(Points(p, loop));
    return Result::Ok;
}

}  // namespace engine
