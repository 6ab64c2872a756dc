#pragma once
// SpriteRenderer: an image from content/sprites, or a plain quad, in world space.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/render/renderer_component.h"

namespace engine {

/// Draws a texture stretched over Size() local units, centred on the object, multiplied
/// by MaterialColor() (the tint). Without a sprite, or when the image does not load, a
/// plain quad in that colour is drawn.
class SpriteRenderer : public RendererComponent {
public:
    ENGINE_COMPONENT(SpriteRenderer)

    void Visit(FieldVisitor& v) override;
    void Draw(const DrawContext& ctx) override;

    /// The image, relative to the content folder ("sprites/ball.png"; ".png" may be left
    /// out); empty for a plain quad.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    /// Drawn size in local units (default 1 x 1).
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 s) { _size = s; }
    /// Mirrors the image left-right.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    /// Mirrors the image top-bottom.
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }

private:
    std::string _sprite;
    Vector2 _size{1.0f, 1.0f};
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace engine
