#pragma once
// TextRenderer: UTF-8 text in the world, drawn from a cached texture.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/render/font.h"
#include "engine/render/renderer_component.h"

namespace engine {

/// Draws its text in MaterialColor(), rasterised at FontSize() pixels and shown at
/// PixelsPerUnit() texture pixels per local unit (so 48 px at 100 per unit stands 0.48
/// units tall per line), then placed by the Transform. The text block sits on the
/// object's origin by its alignment (left edge, centre or right edge) and is centred
/// vertically. The texture is made once per text, font and layout and reused while the
/// text stays the same.
class TextRenderer : public RendererComponent {
public:
    ENGINE_COMPONENT(TextRenderer)

    void Visit(FieldVisitor& v) override;
    void Draw(const DrawContext& ctx) override;

    /// The text, UTF-8.
    const std::string& Text() const { return _text; }
    void SetText(std::string utf8) { _text = std::move(utf8); }
    /// Font file relative to the content folder ("fonts/Title.ttf"); empty: the default.
    const std::string& FontPath() const { return _font; }
    void SetFontPath(std::string contentPath) { _font = std::move(contentPath); }
    /// Pixel size the font is rasterised at (default 48).
    int FontSize() const { return _fontSize; }
    void SetFontSize(int px) { _fontSize = px; }
    /// Texture pixels per local unit (default 100).
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu; }
    /// Line alignment and anchoring on the object (default Center).
    ETextAlign Alignment() const { return _alignment; }
    void SetAlignment(ETextAlign a) { _alignment = a; }
    /// Lines wrap at this width in local units; 0 breaks only at '\n' (default).
    float WrapWidth() const { return _wrapWidth; }
    void SetWrapWidth(float w) { _wrapWidth = w; }
    /// The font used: the named one, else the default, at FontSize(); nullptr if none opens.
    Font* ResolveFont() const;

private:
    std::string _text;
    std::string _font;
    int _fontSize = 48;
    float _pixelsPerUnit = 100.0f;
    ETextAlign _alignment = ETextAlign::Center;
    float _wrapWidth = 0.0f;
};

}  // namespace engine
