#pragma once
// Image: a filled shape or a sprite over its rectangle.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// The outline an image fills.
enum class EImageShape {
    Rect = 0,         // the whole rectangle
    RoundedRect = 1,  // the rectangle with quarter-circle corners of CornerRadius()
    Circle = 2,       // the largest circle centred in the rectangle
};

/// The edge a partial horizontal fill grows from.
enum class EFillOrigin { Left = 0, Right = 1 };

/// Fills its shape with the draw colour, or with the sprite (a content-relative image,
/// "sprites/coin.png") stretched over the rectangle and multiplied by the colour. A sprite
/// that does not load leaves the plain colour. FillAmount() below 1 draws only that share
/// of the width, from FillOrigin() (progress bars); the pointer still hits the whole shape.
class Image : public Graphic {
public:
    ENGINE_COMPONENT(Image)

    void Visit(FieldVisitor& v) override;
    void Draw(const UIDrawContext& ctx) override;
    bool ContainsLocalPoint(Vector2 local) const override;
    /// True for a whole plain rectangle, unrotated, opaque and over the whole target.
    bool CoversTarget(const UIDrawContext& ctx, int width, int height) const override;
    /// Loads the sprite.
    void Prepare(const UIDrawContext& ctx) override;

    /// Content-relative sprite path; empty draws the plain colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    /// The outline (default Rect).
    EImageShape Shape() const { return _shape; }
    void SetShape(EImageShape s) { _shape = s; }
    /// Corner radius of RoundedRect, canvas units (default 16; at most half the shorter side).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }
    /// Share of the width drawn, 0..1 (default 1).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f);
    /// The edge the fill starts at (default Left).
    EFillOrigin FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(EFillOrigin o) { _fillOrigin = o; }

private:
    std::string _sprite;
    EImageShape _shape = EImageShape::Rect;
    float _cornerRadius = 16.0f;
    float _fillAmount = 1.0f;
    EFillOrigin _fillOrigin = EFillOrigin::Left;
};

}  // namespace engine
