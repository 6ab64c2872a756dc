#pragma once
// Label: UTF-8 text laid out in its rectangle.
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Draws its text (UTF-8, Cyrillic included) in the draw colour with the renderer's text
/// drawing. FontSize() is in canvas units (reference pixels), so text scales with the
/// canvas; the font is rasterised at the resulting screen size, so it stays sharp. The
/// text block is aligned in the rectangle by Alignment() and VerticalAlignment(); with
/// Wrap() lines break at the rectangle's width. BestFit() picks the largest size from
/// MinFontSize() to MaxFontSize() at which the text fits the rectangle (MinFontSize() when
/// none fits). Text may overflow the rectangle; it is not clipped. Labels do not stop the
/// pointer unless RaycastTarget() is set.
class Label : public Graphic {
public:
    ENGINE_COMPONENT(Label)

    /// An empty label that lets the pointer through.
    Label();
    void Visit(FieldVisitor& v) override;
    void Draw(const UIDrawContext& ctx) override;
    /// Rasterises the text as the next Draw will show it (whatever the alpha).
    void Prepare(const UIDrawContext& ctx) override;

    /// The text, UTF-8.
    const std::string& Text() const { return _text; }
    void SetText(std::string utf8) { _text = std::move(utf8); }
    /// Font file relative to the content folder ("fonts/Title.ttf"); empty: the default font.
    const std::string& FontPath() const { return _font; }
    void SetFontPath(std::string contentPath) { _font = std::move(contentPath); }
    /// Font size in canvas units (default 48).
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    /// Horizontal alignment of the lines and of the block (default Center).
    ETextAlign Alignment() const { return _alignment; }
    void SetAlignment(ETextAlign a) { _alignment = a; }
    /// Vertical placement of the block (default Middle).
    EVerticalAlign VerticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(EVerticalAlign a) { _verticalAlignment = a; }
    /// Whether lines break at the rectangle's width (default true).
    bool Wrap() const { return _wrap; }
    void SetWrap(bool on) { _wrap = on; }
    /// Whether the size is chosen to fit the rectangle (default false).
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on) { _bestFit = on; }
    /// Smallest and largest best-fit sizes, canvas units (defaults 10 and 48).
    int MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(int size) { _minFontSize = size; }
    int MaxFontSize() const { return _maxFontSize; }
    void SetMaxFontSize(int size) { _maxFontSize = size; }

    /// The size, in canvas units, of the last drawing (the best fit when chosen).
    int DrawnFontSize() const { return _drawnSize; }

private:
    /// The font file the text is drawn with: the default font unless one is set.
    std::string FontFile() const;
    Font* FontAt(int pixelSize) const;
    TextStyle StyleAt(int canvasSize, float pixelsPerUnit, float rectWidth) const;
    int FitSize(Renderer& renderer, float pixelsPerUnit, Vector2 rectSize);

    std::string _text;
    std::string _font;
    int _fontSize = 48;
    ETextAlign _alignment = ETextAlign::Center;
    EVerticalAlign _verticalAlignment = EVerticalAlign::Middle;
    bool _wrap = true;
    bool _bestFit = false;
    int _minFontSize = 10;
    int _maxFontSize = 48;

    int _drawnSize = 0;
    // The last best fit and what it was found for.
    struct FitKey {
        std::string text, font;
        int minSize = 0, maxSize = 0;
        bool wrap = false;
        float ppu = 0.0f;
        Vector2 size;
        bool operator==(const FitKey&) const = default;
    };
    FitKey _fitKey;
    int _fitSize = 0;
};

}  // namespace engine
