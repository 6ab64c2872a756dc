#pragma once
// Renderer: the drawing backend (SDL_Renderer) behind the render pass and the UI.
//
// It draws into a window made by the app layer, or into an offscreen surface (the SDL
// software renderer) for headless runs and screenshots. Triangles are batched and sent
// with one geometry call per run of the same texture, in submission order; callers submit
// in drawing order. All coordinates here are target pixels, origin top-left, y down.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/render_vertex.h"
#include "engine/render/texture.h"

namespace engine {

/// Vertical placement of a text block on its anchor point.
enum class EVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

/// How DrawText lays out and colours a text.
struct TextStyle {
    /// The font; nullptr takes the default font at pixelSize.
    Font* font = nullptr;
    /// Pixel size of the default font (ignored when font is set).
    int pixelSize = 32;
    Color color = Color::White();
    /// Line alignment, and which point of the block the anchor is (left, centre, right).
    ETextAlign align = ETextAlign::Left;
    /// Which point of the block the anchor is vertically.
    EVerticalAlign verticalAlign = EVerticalAlign::Top;
    /// Lines wrap at this width in pixels; 0 breaks lines only at '\n'.
    int wrapWidth = 0;
};

/// A slice of the batch handed out by Allocate: fill `vertices`, then `indices` with
/// values offset by `baseVertex`. Valid until the next call on the renderer.
struct GeometrySpan {
    RenderVertex* vertices;
    int* indices;
    int baseVertex;
};

class Renderer {
public:
    /// An offscreen target of the size in pixels (software renderer on a 32-bit surface).
    /// nullptr on failure (logged).
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    /// A renderer for a window made by the app layer; sdlWindow is an SDL_Window*.
    /// Tries an accelerated renderer, then the software one. nullptr on failure (logged).
    static std::unique_ptr<Renderer> CreateForWindow(void* sdlWindow, bool vsync = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// True when drawing into the offscreen surface.
    bool IsOffscreen() const;
    /// Size of the target in pixels (a window's drawable size follows its resizes).
    int Width() const;
    int Height() const;
    /// Replaces the offscreen surface with a new one of the size (textures are released
    /// and reload on use); false for a window or a size out of 1..16384.
    bool ResizeOffscreen(int width, int height);

    // Frame -----------------------------------------------------------------------
    /// Starts a frame: clears the target to the colour and resets the counters.
    void BeginFrame(Color clear);
    /// Sends the batched triangles to the backend.
    void Flush();
    /// Flushes; a window shows the frame, the offscreen surface keeps it for reading.
    void EndFrame();
    /// Batches sent to the backend since BeginFrame (the software backend takes one
    /// batch in a few calls: rectangles, opaque and translucent runs).
    int DrawCalls() const;
    /// Frames begun since creation.
    std::int64_t FrameIndex() const;

    // Geometry --------------------------------------------------------------------
    /// Reserves room for vertexCount vertices and indexCount indices drawn with the
    /// texture (nullptr: untextured). Starts a new batch when the texture changes.
    GeometrySpan Allocate(int vertexCount, int indexCount, const Texture* texture = nullptr);
    /// Appends triangles: indices refer to the given vertices (0-based).
    void AddGeometry(const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount, const Texture* texture = nullptr);
    /// A filled axis-aligned rectangle.
    void FillRect(float x, float y, float w, float h, Color color);
    /// A textured quad with corners in order top-left, top-right, bottom-right,
    /// bottom-left; the texture is multiplied by the colour. A null texture fills the quad.
    void DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, bool flipX = false,
                  bool flipY = false);
    /// The texture stretched over the rectangle, multiplied by the colour.
    void DrawTexture(const Texture& texture, float x, float y, float w, float h,
                     Color color = Color::White());

    // Clipping --------------------------------------------------------------------
    /// Limits drawing to the rectangle in target pixels (origin top-left); the triangles
    /// batched so far are sent first. A rectangle of no area lets nothing through.
    /// BeginFrame lifts the clip.
    void SetClipRect(int x, int y, int width, int height);
    /// Lets drawing reach the whole target again (the batched triangles are sent first).
    void ClearClipRect();

    // Textures --------------------------------------------------------------------
    /// The PNG image file, cached by path for the
    /// renderer's life. nullptr when it does not load (logged once).
    const Texture* LoadTexture(const std::string& file);
    /// A content-relative image ("sprites/ball.png", ".png" added when the name has no
    /// extension); nullptr for a path outside the content folder or a missing file.
    const Texture* LoadSprite(const std::string& contentPath);

    // Text ------------------------------------------------------------------------
    /// The text (UTF-8) rasterised in white with the style's font, alignment and wrap;
    /// cached until unused for 180 frames, so use the pointer within the frame only.
    /// nullptr for empty text or no font.
    const Texture* TextTexture(const std::string& utf8, const TextStyle& style);
    /// The texture TextTexture gives for the text in the font file at the pixel size, when
    /// it is at hand without opening the font: drawn lately, or kept from the first frame of
    /// an earlier run (TextPictureStore). nullptr otherwise; style.font is not looked at.
    const Texture* TextTextureAtHand(const std::string& fontFile, int pixelSize,
                                     const std::string& utf8, const TextStyle& style);
    /// Texts the font library rasterised since creation (misses of the text and size caches).
    std::int64_t TextsRasterised() const;
    /// Image files decoded into textures since creation.
    std::int64_t ImagesDecoded() const;
    /// Size in pixels the text takes with the style.
    Vector2 MeasureText(const std::string& utf8, const TextStyle& style);
    /// Draws the text with its block's anchor point (per align and verticalAlign) at
    /// `anchor`, in the style's colour.
    void DrawText(const std::string& utf8, Vector2 anchor, const TextStyle& style);

    // Reading back ----------------------------------------------------------------
    /// The pixel of the current frame at (x, y); transparent black outside the target.
    Color32 ReadPixel(int x, int y);
    /// Writes the current frame as a PNG file; false (logged) on failure.
    bool SavePng(const std::string& path);

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
