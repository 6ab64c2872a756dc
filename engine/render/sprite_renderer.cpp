#include "engine/render/sprite_renderer.h"

#include "engine/content/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_sprite", _sprite);
    v.Field("_size", _size);
    v.Field("_flipX", _flipX);
    v.Field("_flipY", _flipY);
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
    const Color color = MaterialColor();
    if (color.a <= 0.0f) return;
    // Looked up each frame: the renderer may be replaced, and the lookup is one hash.
    const Texture* tex = _sprite.empty() ? nullptr : ctx.renderer.LoadSprite(_sprite);
    const Affine2 toPixel = ctx.worldToPixel * Affine2::FromTransform(GetTransform());
    const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
    // Top-left, top-right, bottom-right, bottom-left of the image, as seen upright.
    const Vector2 corners[4] = {toPixel.Apply({-hx, hy}), toPixel.Apply({hx, hy}),
                                toPixel.Apply({hx, -hy}), toPixel.Apply({-hx, -hy})};
    ctx.renderer.DrawQuad(tex, corners, color, _flipX, _flipY);
}

}  // namespace engine
