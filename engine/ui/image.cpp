#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/render/renderer.h"
#include "engine/render/tessellator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

namespace {

const bool kAnimatedFill = AnimatedProperty::RegisterFloatOf<Image>(
    "Image.fillAmount", [](Image& i, float f) { i.SetFillAmount(f); });

// Segments of a full circle of the pixel radius: one per 8 pixels of its edge, a multiple
// of 4 so that rounded corners get whole quarters.
int SegmentsFor(float pixelRadius) {
    int n = static_cast<int>(std::ceil(2.0f * kPi * pixelRadius / 8.0f));
    n = std::clamp(n, 12, 128);
    return (n + 3) / 4 * 4;
}

// Keeps the part of a convex polygon on one side of the vertical line x = cut.
void ClipToVerticalLine(std::vector<Vector2>& points, float cut, bool keepLeft) {
    std::vector<Vector2> out;
    const std::size_t n = points.size();
    out.reserve(n + 2);
    auto inside = [&](Vector2 p) { return keepLeft ? p.x <= cut : p.x >= cut; };
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % n];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) out.push_back(a + (b - a) * ((cut - a.x) / (b.x - a.x)));
    }
    points.swap(out);
}

}  // namespace

void Image::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("_sprite", _sprite);
    v.Field("_shape", _shape);
    v.Field("_cornerRadius", _cornerRadius);
    v.Field("_fillAmount", _fillAmount);
    v.Field("_fillOrigin", _fillOrigin);
    _fillAmount = mathf::Clamp01(_fillAmount);
}

void Image::SetFillAmount(float f) {
    _fillAmount = mathf::Clamp01(f);
}

void Image::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || _fillAmount <= 0.0f) return;
    const Color color = DrawColor(ctx.alpha);
    if (color.a <= 0.0f) return;
    const Rect r = rt->Rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Texture* texture = _sprite.empty() ? nullptr : ctx.renderer.LoadSprite(_sprite);

    std::vector<Vector2> outline;
    const Vector2 centre = r.Center();
    switch (_shape) {
        case EImageShape::Rect:
            outline = {{r.x, r.y},
                       {r.x + r.width, r.y},
                       {r.x + r.width, r.y + r.height},
                       {r.x, r.y + r.height}};
            break;
        case EImageShape::RoundedRect: {
            const float radius =
                std::clamp(_cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
            Tessellator::RoundedBoxOutline(r.Size(), radius,
                                           SegmentsFor(radius * ctx.pixelsPerUnit), outline);
            for (Vector2& p : outline) p += centre;
            break;
        }
        case EImageShape::Circle: {
            const float radius = std::min(r.width, r.height) * 0.5f;
            Tessellator::CircleOutline(radius, SegmentsFor(radius * ctx.pixelsPerUnit), outline);
            for (Vector2& p : outline) p += centre;
            break;
        }
    }
    if (_fillAmount < 1.0f) {
        if (_fillOrigin == EFillOrigin::Left)
            ClipToVerticalLine(outline, r.x + r.width * _fillAmount, true);
        else
            ClipToVerticalLine(outline, r.x + r.width * (1.0f - _fillAmount), false);
    }
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;

    // A textured shape is fanned from its centre: the software backend reads a plain
    // two-triangle rectangle as a rectangle copy, which mis-maps the texture for some corner
    // orders (mirrored ones among them).
    const int extra = texture ? 1 : 0;
    const int triangles = texture ? n : n - 2;
    GeometrySpan span = ctx.renderer.Allocate(n + extra, 3 * triangles, texture);
    const Color32 c = Color32::From(color);
    auto vertex = [&](Vector2 p) -> RenderVertex {
        // The sprite spans the rectangle; texture rows run top to bottom.
        const Vector2 uv{(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height};
        return {ctx.localToPixel.Apply(p), c, uv};
    };
    Vector2 middle{};
    for (int i = 0; i < n; ++i) {
        const Vector2 p = outline[static_cast<std::size_t>(i)];
        span.vertices[i] = vertex(p);
        middle += p / static_cast<float>(n);
    }
    const int b = span.baseVertex;
    if (texture) {
        span.vertices[n] = vertex(middle);
        for (int i = 0; i < n; ++i) {
            span.indices[3 * i] = b + n;
            span.indices[3 * i + 1] = b + i;
            span.indices[3 * i + 2] = b + (i + 1) % n;
        }
    } else {
        // A strip zigzagging between the outline's two sides: the software backend blends
        // each translucent triangle through a surface the size of its bounds, and a strip's
        // triangles are bounded far more tightly than a fan's long slivers.
        // Corners in strip order: 0, 1, n-1, 2, n-2, ...; each triangle takes three in a row.
        int front = 1, back = n - 1;
        int first = 0, second = front;
        for (int i = 0; i < n - 2; ++i) {
            const int third = i % 2 == 0 ? back-- : ++front;
            span.indices[3 * i] = b + first;
            span.indices[3 * i + 1] = b + second;
            span.indices[3 * i + 2] = b + third;
            first = second;
            second = third;
        }
    }
}

bool Image::CoversTarget(const UIDrawContext& ctx, int width, int height) const {
    // A sprite may have see-through pixels; other shapes leave corners.
    if (_shape != EImageShape::Rect || !_sprite.empty() || _fillAmount < 1.0f) return false;
    if (Color32::From(DrawColor(ctx.alpha)).a != 255) return false;
    const Affine2& m = ctx.localToPixel;
    if (m.b != 0.0f || m.c != 0.0f) return false;  // turned: its edges are not the target's
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    const Rect r = rt->Rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const Rect px = r.Mapped(m);
    return px.x <= 0.0f && px.y <= 0.0f && px.x + px.width >= static_cast<float>(width) &&
           px.y + px.height >= static_cast<float>(height);
}

void Image::Prepare(const UIDrawContext& ctx) {
    if (!_sprite.empty()) ctx.renderer.LoadSprite(_sprite);
}

bool Image::ContainsLocalPoint(Vector2 local) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    const Rect r = rt->Rect();
    if (!r.Contains(local)) return false;
    switch (_shape) {
        case EImageShape::Rect:
            return true;
        case EImageShape::Circle: {
            const float radius = std::min(r.width, r.height) * 0.5f;
            return (local - r.Center()).SqrMagnitude() <= radius * radius;
        }
        case EImageShape::RoundedRect: {
            const float radius =
                std::clamp(_cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
            // The nearest point of the rectangle shrunk by the radius must be within reach.
            const Vector2 q{std::clamp(local.x, r.x + radius, r.x + r.width - radius),
                            std::clamp(local.y, r.y + radius, r.y + r.height - radius)};
            return (local - q).SqrMagnitude() <= radius * radius;
        }
    }
    return true;
}

}  // namespace engine
