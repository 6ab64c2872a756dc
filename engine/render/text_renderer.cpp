/*
 * Turns a string into one textured quad. Draw resolves the font, converts the wrap width to
 * pixels, asks the renderer for the text's texture, then sizes the quad from that texture and maps
 * its corners to target pixels. When a step has nothing to show, Draw returns without output.
 */
#include "engine/render/text_renderer.h"

#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/media_path.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextRenderer);

void TextRenderer::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_text", _text);
    v.Field("_font", _font);
    v.Field("_fontSize", _fontSize);
    v.Field("_pixelsPerUnit", _pixelsPerUnit);
    v.Field("_alignment", _alignment);
    v.Field("_wrapWidth", _wrapWidth);
}

Font* TextRenderer::ResolveFont() const {
    if (_font.empty()) return Font::Default(_fontSize);
    std::string file = MediaPath::Resolve(_font);
    // A path outside the content folder is refused; the default font stands in.
    return file.empty() ? Font::Default(_fontSize) : Font::Get(file, _fontSize);
}

void TextRenderer::Draw(const DrawContext& ctx) {
    // A zero or negative scale must stop here: the sizes below divide by it.
    if (_text.empty() || _pixelsPerUnit <= 0.0f) return;
    const Color color = MaterialColor();
    if (color.a <= 0.0f) return;
    TextStyle style;
    style.font = ResolveFont();
    if (!style.font) return;
    style.align = _alignment;
    // The layout works in texture pixels: 2.5 local units at 100 per unit wrap at 250.
    style.wrapWidth =
        _wrapWidth > 0.0f ? static_cast<int>(std::lround(_wrapWidth * _pixelsPerUnit)) : 0;
    const Texture* tex = ctx.renderer.TextTexture(_text, style);
    if (!tex) return;
    const float w = static_cast<float>(tex->Width()) / _pixelsPerUnit;
    const float h = static_cast<float>(tex->Height()) / _pixelsPerUnit;
    // For w = 2 the quad spans 0 to 2 (Left), -2 to 0 (Right) or -1 to 1 (otherwise).
    const float left = _alignment == ETextAlign::Left    ? 0.0f
                       : _alignment == ETextAlign::Right ? -w
                                                         : -0.5f * w;
    const Affine2 toPixel = ctx.worldToPixel * Affine2::FromTransform(GetTransform());
    const Vector2 corners[4] = {
        toPixel.Apply({left, 0.5f * h}), toPixel.Apply({left + w, 0.5f * h}),
        toPixel.Apply({left + w, -0.5f * h}), toPixel.Apply({left, -0.5f * h})};
    ctx.renderer.DrawQuad(tex, corners, color);
}

}  // namespace engine
