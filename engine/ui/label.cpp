/*
 * Draws a text block as a single textured quad aligned in the label's rectangle. Draw and Prepare
 * both turn a canvas size into a pixel size and a wrap width, then have the renderer supply a
 * texture for the text. With best fit on, both take the size from FitSize, whose last result is
 * kept with the inputs it was found for.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/render/media_path.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Label);

namespace {
// Canvas size 48 at 1.5 pixels per unit gives 72. Past 512 the text stops growing on screen,
// because Draw sizes its quad from the texture.
int PixelSize(int canvasSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(canvasSize) * pixelsPerUnit)),
                      1, 512);
}
// Rounded down so that the wrap width never exceeds the rectangle, except that a rectangle under
// one pixel wide still gets 1.
int WrapWidth(float rectWidth, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::floor(rectWidth * pixelsPerUnit)));
}
}  // namespace

Label::Label() : Graphic(false) {}

void Label::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("_text", _text);
    v.Field("_font", _font);
    v.Field("_fontSize", _fontSize);
    v.Field("_alignment", _alignment);
    v.Field("_verticalAlignment", _verticalAlignment);
    v.Field("_wrap", _wrap);
    v.Field("_bestFit", _bestFit);
    v.Field("_minFontSize", _minFontSize);
    v.Field("_maxFontSize", _maxFontSize);
}

std::string Label::FontFile() const {
    if (_font.empty()) return Font::DefaultPath();
    std::string file = MediaPath::Resolve(_font);
    // A path outside the content folder is refused; the default font stands in.
    return file.empty() ? Font::DefaultPath() : file;
}

Font* Label::FontAt(int pixelSize) const {
    return Font::Get(FontFile(), pixelSize);
}

TextStyle Label::StyleAt(int canvasSize, float pixelsPerUnit, float rectWidth) const {
    TextStyle style;
    style.font = FontAt(PixelSize(canvasSize, pixelsPerUnit));
    style.align = _alignment;
    if (_wrap) style.wrapWidth = WrapWidth(rectWidth, pixelsPerUnit);
    return style;
}

int Label::FitSize(Renderer& renderer, float pixelsPerUnit, Vector2 rectSize) {
    // Limits in the wrong order or below 1 still give a valid range: minimum 60 with maximum 48
    // searches only 48.
    const int lo0 = std::max(1, std::min(_minFontSize, _maxFontSize));
    const int hi0 = std::max(lo0, _maxFontSize);
    FitKey key{_text, _font, lo0, hi0, _wrap, pixelsPerUnit, rectSize};
    // A finished search always stores at least 1, so a _fitSize of 0 means nothing has been found
    // yet, even if the key matches.
    if (key == _fitKey && _fitSize > 0) return _fitSize;
    // The half pixel of slack lets text measured at 200 pixels fit a rectangle 199.6 pixels wide.
    const float maxW = rectSize.x * pixelsPerUnit + 0.5f;
    const float maxH = rectSize.y * pixelsPerUnit + 0.5f;
    // Binary search that relies on larger sizes not fitting once a smaller one fails. From 10 to
    // 48 it tries 29; if that fits it tries 39, and if that fails, 34. When nothing fits, or the
    // font is missing, best stays at the lower limit.
    int best = lo0, lo = lo0, hi = hi0;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const TextStyle style = StyleAt(mid, pixelsPerUnit, rectSize.x);
        const Vector2 size = style.font ? renderer.MeasureText(_text, style) : Vector2{};
        if (style.font && size.x <= maxW && size.y <= maxH) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    _fitKey = std::move(key);
    _fitSize = best;
    return best;
}

void Label::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || _text.empty() || ctx.pixelsPerUnit <= 0.0f) return;
    const Color color = DrawColor(ctx.alpha);
    if (color.a <= 0.0f) return;
    const Rect r = rt->Rect();
    const float ppu = ctx.pixelsPerUnit;
    _drawnSize = _bestFit ? FitSize(ctx.renderer, ppu, r.Size()) : _fontSize;
    // A text at hand is drawn without opening its font: the first frame then need not wait
    // for the text library.
    const Texture* tex = nullptr;
    // The font is named here by file and pixel size, leaving layout.font unset. Best fit skips
    // this path.
    if (!_bestFit) {
        TextStyle layout;
        layout.align = _alignment;
        if (_wrap) layout.wrapWidth = WrapWidth(r.width, ppu);
        tex = ctx.renderer.TextTextureAtHand(FontFile(), PixelSize(_drawnSize, ppu), _text, layout);
    }
    if (!tex) {
        const TextStyle style = StyleAt(_drawnSize, ppu, r.width);
        if (!style.font) return;
        tex = ctx.renderer.TextTexture(_text, style);
    }
    if (!tex) return;

    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    // Back to canvas units for alignment: a 300 pixel texture at 1.5 pixels per unit is 200 units
    // wide.
    const float w = tw / ppu, h = th / ppu;
    const float left = _alignment == ETextAlign::Left    ? r.x
                       : _alignment == ETextAlign::Right ? r.x + r.width - w
                                                         : r.x + (r.width - w) * 0.5f;
    // The y axis points up here, so this is the block's upper edge. In a rectangle 100 high, a
    // middle-aligned block 40 high spans 30 to 70 above r.y.
    const float top = _verticalAlignment == EVerticalAlign::Top      ? r.y + r.height
                      : _verticalAlignment == EVerticalAlign::Bottom ? r.y + h
                                                                     : r.y + (r.height + h) * 0.5f;
    const Affine2& m = ctx.localToPixel;
    Vector2 corners[4];
    // m.d is negative when upright because canvas y points up and pixel y points down.
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d < 0.0f) {
        // Upright: whole pixels at the texture's own size keep the glyphs sharp.
        const Vector2 tl = m.Apply({left, top});
        // Only this corner is rounded; the others add whole texture sizes, so texels and pixels
        // stay one to one.
        const float x = std::round(tl.x), y = std::round(tl.y);
        corners[0] = {x, y};
        corners[1] = {x + tw, y};
        corners[2] = {x + tw, y + th};
        corners[3] = {x, y + th};
    } else {
        corners[0] = m.Apply({left, top});
        corners[1] = m.Apply({left + w, top});
        corners[2] = m.Apply({left + w, top - h});
        corners[3] = m.Apply({left, top - h});
    }
    ctx.renderer.DrawQuad(tex, corners, color);
}

// Must choose size and style as Draw does, or the texture made here would not be the one Draw asks
// for.
void Label::Prepare(const UIDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || _text.empty() || ctx.pixelsPerUnit <= 0.0f) return;
    const Rect r = rt->Rect();
    const int size = _bestFit ? FitSize(ctx.renderer, ctx.pixelsPerUnit, r.Size()) : _fontSize;
    const TextStyle style = StyleAt(size, ctx.pixelsPerUnit, r.width);
    if (style.font) ctx.renderer.TextTexture(_text, style);
}

}  // namespace engine
