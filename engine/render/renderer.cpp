/*
 * Collects textured and untextured triangles into one batch and sends it to SDL when the texture
 * or the clip changes, when pixels are read back, or at the end of a frame. A frame runs from
 * BeginFrame through drawing calls to EndFrame, which flushes, settles a clear still owed, sweeps
 * old texts and then presents a window or leaves the result in the offscreen surface. Quads and
 * text end up in Allocate, which hands out room in the shared vertex and index arrays. Images,
 * sprites and rendered texts are cached as textures tied to the current SDL renderer, so their
 * pointers end with it, and a text's may end sooner.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/media_path.h"
#include "engine/render/png_file.h"
#include "engine/render/text_picture_store.h"

namespace engine {

// DrawTriangles points SDL at the colours inside the vertex array through a cast, so the four
// channels must take exactly the space SDL reads.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are read as SDL_Color");

namespace {

// Largest width or height in pixels that CreateOffscreen and ResizeOffscreen accept.
constexpr int kMaxTargetSide = 16384;
// Text textures unused for this many frames are released.
constexpr std::int64_t kTextKeepFrames = 180;

// A rendered text. An entry with a null texture is a valid result too: it keeps a text that gave
// no picture from being rendered again on each request.
struct TextEntry {
    std::unique_ptr<Texture> texture;  // null when the text renders to nothing
    // Frame index of the latest request through TextTexture or TextTextureAtHand; Sweep measures
    // the entry's age from it.
    std::int64_t lastUsed = 0;
};

// The size of a text that was rendered for measuring; it holds no texture and ages like a
// TextEntry.
struct MeasuredText {
    Vector2 size;
    std::int64_t lastUsed = 0;
};

/// The cache key of a text in a style (the colour is not part of it).
std::string TextKey(const Font& font, const std::string& utf8, const TextStyle& style) {
    return TextPictureStore::Key(font.File(), font.PixelSize(), static_cast<int>(style.align),
                                 style.wrapWidth, utf8);
}

}  // namespace

// Owns the SDL renderer, the offscreen surface, the pending batch and the caches. An offscreen
// target has a surface and no window, and a window target the reverse; a non-null surface is how
// the methods tell them apart.
struct Renderer::Impl {
    SDL_Window* window = nullptr;    // not owned
    SDL_Surface* surface = nullptr;  // owned, offscreen only
    SDL_Renderer* sdl = nullptr;
    bool software = false;           // SDL's software backend draws the batches
    // The software backend fills every pixel it clears and again every pixel a screen's
    // backdrop covers: its clear waits for the first pixels drawn, and is left out when
    // they are an opaque rectangle over the whole target.
    bool clearPending = false;
    Color32 clearColor;
    bool clipped = false;  // a clip rectangle is set

    // The pending batch. Indices count from the start of this array, so both arrays are emptied
    // together; clearing one alone would leave indices pointing at the wrong vertices.
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    // Texture shared by the whole batch, null for untextured. Not owned, and left set by Flush, so
    // the next Allocate with the same texture carries on without a flush.
    const Texture* batchTexture = nullptr;

    // Batches flushed since BeginFrame. A batch the software path splits into several pieces still
    // counts once.
    int drawCalls = 0;
    std::int64_t frameIndex = 0;
    bool drawFailureLogged = false;
    std::int64_t textsRasterised = 0;
    std::int64_t imagesDecoded = 0;

    // Owns the image textures, keyed by resolved file; the sprite map below holds plain pointers
    // into it, so both must be emptied together when the renderer lives on.
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures;  // null: failed
    std::unordered_map<std::string, const Texture*> sprites;  // by content path; null: failed
    std::unordered_map<std::string, TextEntry> texts;
    // Sizes of texts measured but not drawn (a best fit tries several sizes).
    std::unordered_map<std::string, MeasuredText> measured;

    ~Impl() {
        // Textures belong to the SDL renderer and must go before it.
        textures.clear();
        texts.clear();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    /// Clears the target now if the frame's clear is still owed.
    void ApplyClear() {
        if (!clearPending) return;
        clearPending = false;
        // Blending is switched off and the draw colour changed here, so code that draws afterwards
        // has to set its own blend mode and colour.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(sdl);
    }

    /// Settles the owed clear before the batch is drawn: left out when the batch starts
    /// with an opaque untextured rectangle over the whole target, drawn otherwise.
    void SettleClear() {
        if (!clearPending) return;
        SDL_Rect rect;
        Color32 c;
        int w = 0, h = 0;
        // Each condition guards a pixel that would otherwise keep the previous frame: a texture
        // may have transparent texels, a clip cuts the rectangle, and alpha below 255 lets the old
        // content through. On an 800x600 target a first quad from (0, 0) to (800, 600) with alpha
        // 255 passes, while one ending at x = 799 does not.
        if (!batchTexture && !clipped && indices.size() >= 6 && AsRectangle(0, rect, c) &&
            c.a == 255 && SDL_GetRendererOutputSize(sdl, &w, &h) == 0 && rect.x <= 0 &&
            rect.y <= 0 && rect.x + rect.w >= w && rect.y + rect.h >= h) {
            clearPending = false;  // every pixel is drawn over, opaque
            return;
        }
        ApplyClear();
    }

    // Draws the pending batch and empties it. Must run before any state the batch depends on
    // changes, such as its texture or the clip rectangle. Without indices there is nothing to
    // draw, and stray vertices are dropped.
    void Flush() {
        if (indices.empty()) {
            vertices.clear();
            return;
        }
        // Has to come before the blend mode is chosen below, because an owed clear sets the mode
        // to none.
        SettleClear();
        SDL_Texture* tex =
            batchTexture ? static_cast<SDL_Texture*>(batchTexture->Handle()) : nullptr;
        if (tex) {
            DrawTriangles(tex, 0, indices.size());
        } else if (software) {
            DrawUntexturedInPieces();
        } else {
            // Opaque batches skip blending: the same pixels, drawn faster.
            bool translucent = false;
            for (const RenderVertex& v : vertices)
                if (v.color.a != 255) {
                    translucent = true;
                    break;
                }
            // The mode is chosen for the whole batch: one vertex with alpha below 255 turns
            // blending on for all its triangles.
            SDL_SetRenderDrawBlendMode(sdl, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            DrawTriangles(nullptr, 0, indices.size());
        }
        ++drawCalls;
        vertices.clear();
        indices.clear();
    }

    /// Sends the batch's triangles [first, first + count) (indices) to the backend.
    void DrawTriangles(SDL_Texture* tex, std::size_t first, std::size_t count) {
        const RenderVertex* v = vertices.data();
        // Position, colour and uv are read from the same interleaved array, each with the vertex
        // size as its stride. The full vertex count is passed even for a part of the batch, since
        // the indices refer to the whole array.
        int rc = SDL_RenderGeometryRaw(sdl, tex, &v->position.x, sizeof(RenderVertex),
                                       reinterpret_cast<const SDL_Color*>(&v->color),
                                       sizeof(RenderVertex), &v->uv.x, sizeof(RenderVertex),
                                       static_cast<int>(vertices.size()), indices.data() + first,
                                       static_cast<int>(count), sizeof(int));
        if (rc != 0 && !drawFailureLogged) {
            // Once: a backend that refuses one batch usually refuses every frame.
            Log::Error(std::string("Renderer: drawing failed: ") + SDL_GetError());
            drawFailureLogged = true;
        }
    }

    // Takes the position of the triangle's first index, a multiple of 3 in the batch, not the
    // triangle's number. One vertex with alpha below 255 is enough.
    bool Translucent(std::size_t triangle) const {
        for (std::size_t k = 0; k < 3; ++k)
            if (vertices[static_cast<std::size_t>(indices[triangle + k])].color.a != 255)
                return true;
        return false;
    }

    /// True when the two triangles from index `first` on cover an axis-aligned rectangle
    /// in one colour; gives the pixels whose centres it covers and the colour.
    bool AsRectangle(std::size_t first, SDL_Rect& pixels, Color32& color) const {
        const RenderVertex& v0 = vertices[static_cast<std::size_t>(indices[first])];
        // Smallest and largest x and y over the six corners, found in the same pass that rejects a
        // second colour.
        float x[2] = {v0.position.x, v0.position.x}, y[2] = {v0.position.y, v0.position.y};
        for (std::size_t k = 0; k < 6; ++k) {
            const RenderVertex& v = vertices[static_cast<std::size_t>(indices[first + k])];
            if (std::memcmp(&v.color, &v0.color, sizeof v.color) != 0) return false;
            x[0] = std::min(x[0], v.position.x);
            x[1] = std::max(x[1], v.position.x);
            y[0] = std::min(y[0], v.position.y);
            y[1] = std::max(y[1], v.position.y);
        }
        // Every corner of each triangle on the box, no triangle flat, and the two sharing
        // one diagonal: then together they cover the box exactly once.
        int corner[2][3];
        for (std::size_t t = 0; t < 2; ++t) {
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector2& p = vertices[static_cast<std::size_t>(indices[first + 3 * t + k])].position;
                // Exact float comparison is intended: the corners of an upright quad repeat the
                // same values, while a rotated quad has corners off the box and is refused.
                const int cx = p.x == x[0] ? 0 : p.x == x[1] ? 1 : -1;
                const int cy = p.y == y[0] ? 0 : p.y == y[1] ? 2 : -1;
                if (cx < 0 || cy < 0) return false;
                // Numbers the box corners 0 top-left, 1 top-right, 2 bottom-left and 3
                // bottom-right.
                corner[t][k] = cx + cy;
            }
            if (corner[t][0] == corner[t][1] || corner[t][1] == corner[t][2] ||
                corner[t][0] == corner[t][2])
                return false;
        }
        // The four corner numbers add up to 6, so 6 minus a triangle's three gives the one it
        // lacks. DrawQuad's triangles are corners 0, 1, 3 (lacks 2) and 0, 3, 2 (lacks 1); 2 + 1 =
        // 3, so they share a diagonal and form the box.
        const int missing0 = 6 - corner[0][0] - corner[0][1] - corner[0][2];
        const int missing1 = 6 - corner[1][0] - corner[1][1] - corner[1][2];
        // Corners are 0..3, opposite corners sum to 3: each triangle lacks one corner, and
        // the two lack opposite ones.
        if (missing0 + missing1 != 3 || x[1] <= x[0] || y[1] <= y[0]) return false;
        // The pixels the software triangle filler covers: it cuts its corners to whole
        // pixels (towards zero) and fills from the first edge up to the second.
        const int px0 = static_cast<int>(x[0]), px1 = static_cast<int>(x[1]);
        const int py0 = static_cast<int>(y[0]), py1 = static_cast<int>(y[1]);
        // From x = 10.4 to 20.9 this gives pixel 10 and width 10, so pixels 10 to 19. A box from
        // 10.2 to 10.8 gets width 0, which the caller has to expect.
        pixels = {px0, py0, px1 - px0, py1 - py0};
        color = v0.color;
        return true;
    }

    /// The software backend fills every triangle pixel by pixel, and a blended one through a
    /// temporary surface the size of its bounds; a rectangle it fills directly. So the
    /// batch goes out as rectangles where two triangles make one, the rest in runs of
    /// opaque or translucent triangles, all in the batch's order.
    void DrawUntexturedInPieces() {
        const std::size_t n = indices.size();
        // Start of the triangles passed over but not yet sent. They share the kind in
        // runTranslucent, and everything before runStart has already been handled.
        std::size_t runStart = 0;
        bool runTranslucent = false;
        auto endRun = [&](std::size_t end) {
            if (end <= runStart) return;
            SDL_SetRenderDrawBlendMode(sdl, runTranslucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            DrawTriangles(nullptr, runStart, end - runStart);
        };
        for (std::size_t i = 0; i + 3 <= n;) {
            SDL_Rect rect;
            Color32 c;
            if (i + 6 <= n && AsRectangle(i, rect, c)) {
                // The waiting triangles come earlier in the batch, so they must be drawn before
                // the rectangle that may cover them.
                endRun(i);
                // A rectangle thinner than a pixel can cut down to nothing; it is still consumed,
                // just not drawn.
                if (rect.w > 0 && rect.h > 0) {
                    SDL_SetRenderDrawBlendMode(sdl, c.a != 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(sdl, &rect);
                }
                i += 6;
                runStart = i;
                continue;
            }
            const bool translucent = Translucent(i);
            // A change between opaque and translucent ends the run, because one blend mode applies
            // to a whole draw. Indices for an opaque triangle, then two translucent ones that form
            // no rectangle, go out as runs [0, 3) and [3, 9).
            if (i > runStart && translucent != runTranslucent) {
                endRun(i);
                runStart = i;
            }
            // The first triangle of a run decides its kind; this also covers a run that starts
            // right after a rectangle.
            if (i == runStart) runTranslucent = translucent;
            i += 3;
        }
        // Sends the last run, leaving out one or two trailing indices that make no whole triangle.
        endRun(n - n % 3);
    }

    // Copies the surface into a blended, linearly filtered texture of the same size. The surface
    // stays the caller's to free; null means failure, with the reason in SDL_GetError.
    std::unique_ptr<Texture> MakeTexture(SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return std::unique_ptr<Texture>(new Texture(t, s->w, s->h));
    }

    // Releases stale texts, looking through the caches on one frame in 60. A text last used in
    // frame 100 is 140 frames old at frame 240 and stays; at frame 300 it is 200 old, over the
    // limit of 180, and goes. Pointers from TextTexture should therefore be asked for again each
    // frame, not stored.
    void Sweep() {
        if (frameIndex % 60 != 0) return;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frameIndex - it->second.lastUsed > kTextKeepFrames)
                it = texts.erase(it);
            else
                ++it;
        }
        for (auto it = measured.begin(); it != measured.end();) {
            if (frameIndex - it->second.lastUsed > kTextKeepFrames)
                it = measured.erase(it);
            else
                ++it;
        }
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxTargetSide || height > kMaxTargetSide) {
        Log::Error("Renderer: offscreen size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is out of range");
        return nullptr;
    }
    // Impl owns what is made from here on, so an early return below frees the surface through its
    // destructor.
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        Log::Error(std::string("Renderer: cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->sdl) {
        Log::Error(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(void* sdlWindow, bool vsync) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        Log::Error("Renderer: no window to draw into");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->sdl = SDL_CreateRenderer(window, -1, flags);
    // Falls back to the software backend when no accelerated renderer can be made.
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) {
        Log::Error(std::string("Renderer: cannot make a renderer for the window: ") +
                   SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Asks SDL what it really made instead of assuming it from the call that succeeded; the flag
    // selects the delayed clear and the drawing in rectangles.
    impl->software = SDL_GetRendererInfo(impl->sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::IsOffscreen() const {
    return _impl->surface != nullptr;
}

int Renderer::Width() const {
    if (_impl->surface) return _impl->surface->w;
    int w = 0, h = 0;
    // For a window the size is asked of SDL on each call, so it follows a resize; if the query
    // fails the result is 0.
    SDL_GetRendererOutputSize(_impl->sdl, &w, &h);
    return w;
}

int Renderer::Height() const {
    if (_impl->surface) return _impl->surface->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->sdl, &w, &h);
    return h;
}

// Returns false for a window target or a size out of range. The new surface and renderer are both
// made before anything old is touched, so a failure leaves the target as it was. After a real
// change, texture pointers obtained earlier are invalid and the old picture is gone.
bool Renderer::ResizeOffscreen(int width, int height) {
    Impl& m = *_impl;
    if (!m.surface || width < 1 || height < 1 || width > kMaxTargetSide || height > kMaxTargetSide)
        return false;
    if (width == m.surface->w && height == m.surface->h) return true;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return false;
    }
    // Textures are tied to the old SDL renderer; they reload on next use.
    m.vertices.clear();
    m.indices.clear();
    m.batchTexture = nullptr;
    // Sprites point into the textures map, and textures must go before the renderer that made
    // them, so the caches are emptied ahead of SDL_DestroyRenderer.
    m.sprites.clear();
    m.textures.clear();
    m.texts.clear();
    m.measured.clear();
    SDL_DestroyRenderer(m.sdl);
    SDL_FreeSurface(m.surface);
    m.sdl = r;
    m.surface = s;
    return true;
}

// Starts a frame: geometry left unflushed is thrown away, the clip is lifted and the frame index
// that ages the text caches moves on.
void Renderer::BeginFrame(Color clear) {
    Impl& m = *_impl;
    m.vertices.clear();
    m.indices.clear();
    m.batchTexture = nullptr;
    m.drawCalls = 0;
    ++m.frameIndex;
    SDL_RenderSetClipRect(m.sdl, nullptr);
    m.clipped = false;
    m.clearColor = Color32::From(clear);
    m.clearPending = true;
    // Delaying the clear pays off on the software backend alone; others clear at once.
    if (!m.software) m.ApplyClear();
}

void Renderer::SetClipRect(int x, int y, int width, int height) {
    Impl& m = *_impl;
    // Geometry already batched belongs to the old clip, so it is drawn before the clip changes.
    // SettleClear relies on this too: its clipped flag then describes the batch being drawn.
    m.Flush();
    // Negative sizes become 0, an empty clip, instead of reaching SDL.
    const SDL_Rect r{x, y, std::max(width, 0), std::max(height, 0)};
    SDL_RenderSetClipRect(m.sdl, &r);
    m.clipped = true;
}

void Renderer::ClearClipRect() {
    Impl& m = *_impl;
    m.Flush();
    SDL_RenderSetClipRect(m.sdl, nullptr);
    m.clipped = false;
}

void Renderer::Flush() {
    _impl->Flush();
}

void Renderer::EndFrame() {
    Impl& m = *_impl;
    m.Flush();
    m.ApplyClear();  // a frame that drew nothing
    // Comes after the flush, so no pending batch can still need a text texture that is released
    // here.
    m.Sweep();
    if (m.surface)
        SDL_RenderFlush(m.sdl);
    else
        SDL_RenderPresent(m.sdl);
}

int Renderer::DrawCalls() const {
    return _impl->drawCalls;
}

std::int64_t Renderer::FrameIndex() const {
    return _impl->frameIndex;
}

// Appends room for geometry to the batch, flushing first if the texture differs. The caller must
// fill all of it and add baseVertex to its indices. The pointers hold until the next call that
// adds geometry or flushes, since growing the arrays may move them. Negative counts are taken as
// 0.
GeometrySpan Renderer::Allocate(int vertexCount, int indexCount, const Texture* texture) {
    Impl& m = *_impl;
    if (texture != m.batchTexture) {
        m.Flush();
        m.batchTexture = texture;
    }
    std::size_t v0 = m.vertices.size(), i0 = m.indices.size();
    m.vertices.resize(v0 + static_cast<std::size_t>(std::max(vertexCount, 0)));
    m.indices.resize(i0 + static_cast<std::size_t>(std::max(indexCount, 0)));
    // With two quads already batched, the new block starts at vertex 8, so a caller's local index
    // 2 has to be stored as 10.
    return {m.vertices.data() + v0, m.indices.data() + i0, static_cast<int>(v0)};
}

void Renderer::AddGeometry(const RenderVertex* vertices, int vertexCount, const int* indices,
                           int indexCount, const Texture* texture) {
    // Returns before Allocate, so an empty request does not break up the current batch by
    // switching its texture.
    if (vertexCount <= 0 || indexCount <= 0) return;
    GeometrySpan s = Allocate(vertexCount, indexCount, texture);
    std::copy(vertices, vertices + vertexCount, s.vertices);
    for (int i = 0; i < indexCount; ++i) s.indices[i] = indices[i] + s.baseVertex;
}

void Renderer::FillRect(float x, float y, float w, float h, Color color) {
    const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    DrawQuad(nullptr, corners, color);
}

// Takes the corners in the order top-left, top-right, bottom-right, bottom-left as the texture
// sees them; they need not form an upright rectangle. Flipping swaps texture coordinates and
// leaves the corners alone.
void Renderer::DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, bool flipX,
                        bool flipY) {
    GeometrySpan s = Allocate(4, 6, texture);
    Color32 c = Color32::From(color);
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) s.vertices[i] = {corners[i], c, uv[i]};
    // Two triangles sharing the diagonal from corner 0 to corner 2, the pattern AsRectangle
    // recognises when the quad is upright.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) s.indices[i] = quad[i] + s.baseVertex;
}

void Renderer::DrawTexture(const Texture& texture, float x, float y, float w, float h,
                           Color color) {
    const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    DrawQuad(&texture, corners, color);
}

// Returns the cached texture of an image file, decoding it on first use. The renderer keeps
// ownership; the pointer lasts until the offscreen target changes size or the renderer is
// destroyed.
const Texture* Renderer::LoadTexture(const std::string& file) {
    Impl& m = *_impl;
    if (auto it = m.textures.find(file); it != m.textures.end()) return it->second.get();
    std::unique_ptr<Texture> tex;
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::string why;
    // Counts attempts, so a file that cannot be read is included.
    ++m.imagesDecoded;
    if (!PngFile::Read(file, w, h, pixels, why)) {
        Log::Error("Renderer: cannot load image \"" + file + "\": " + why);
    } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                   pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {
        // The surface borrows the pixel vector instead of copying it, so the texture is made and
        // the surface freed while the vector is still alive.
        tex = m.MakeTexture(s);
        SDL_FreeSurface(s);
        if (!tex)
            Log::Error("Renderer: cannot make a texture of \"" + file + "\": " + SDL_GetError());
    } else {
        Log::Error("Renderer: cannot load image \"" + file + "\": " + SDL_GetError());
    }
    const Texture* raw = tex.get();
    // A failure is stored as null as well: later calls return null without reading the file or
    // logging again.
    m.textures.emplace(file, std::move(tex));
    return raw;
}

// Looks up a sprite by its content path, then by resolved file in LoadTexture, so two spellings of
// one path can share a texture. Failed paths are remembered as null.
const Texture* Renderer::LoadSprite(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    Impl& m = *_impl;
    if (auto it = m.sprites.find(contentPath); it != m.sprites.end()) return it->second;
    std::string name = contentPath;
    std::size_t slash = name.find_last_of("/\\");
    std::size_t dot = name.find_last_of('.');
    // Adds the extension when the last path part has none: "ui/icon" becomes "ui/icon.png", and so
    // does "v1.2/icon" become "v1.2/icon.png", because its dot lies before the slash.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".png";
    std::string file = MediaPath::Resolve(name);
    const Texture* tex = nullptr;
    if (file.empty()) {
        Log::Error("Renderer: sprite path \"" + contentPath +
                   "\" must be relative to the content folder, without \"..\"");
    } else {
        tex = LoadTexture(file);
    }
    m.sprites.emplace(contentPath, tex);
    return tex;
}

// Returns the texture of a text, rendering it on a cache miss and marking it as used this frame.
// Null for an empty text, a missing font or a text without a picture.
const Texture* Renderer::TextTexture(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    Font* font = style.font ? style.font : Font::Default(style.pixelSize);
    if (!font) return nullptr;
    Impl& m = *_impl;
    std::string key = TextKey(*font, utf8, style);
    auto it = m.texts.find(key);
    if (it == m.texts.end()) {
        // Rendered white; the vertex colour tints it, so a colour change costs nothing.
        TextEntry e;
        ++m.textsRasterised;
        auto* s = static_cast<SDL_Surface*>(
            font->RenderWhite(utf8, style.align, std::max(style.wrapWidth, 0)));
        if (s) {
            // The first frame's texts are kept for the next run's first frame.
            if (TextPictureStore::Recording()) TextPictureStore::Remember(key, font->File(), s);
            e.texture = m.MakeTexture(s);
            if (!e.texture)
                Log::Error("Renderer: cannot make a texture of a " + std::to_string(s->w) + "x" +
                           std::to_string(s->h) + " text: " + SDL_GetError());
            // The surface is freed last, after both the picture store and the texture have read
            // from it.
            SDL_FreeSurface(s);
        }
        it = m.texts.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = m.frameIndex;
    return it->second.texture.get();
}

// Serves a text without needing a Font object, from the cache or from a picture in the store. On a
// miss it returns null and records nothing, so a later TextTexture call can still render the text.
const Texture* Renderer::TextTextureAtHand(const std::string& fontFile, int pixelSize,
                                           const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || fontFile.empty()) return nullptr;
    Impl& m = *_impl;
    std::string key = TextPictureStore::Key(fontFile, std::clamp(pixelSize, 1, 512),
                                            static_cast<int>(style.align), style.wrapWidth, utf8);
    auto it = m.texts.find(key);
    if (it == m.texts.end()) {
        auto* s = static_cast<SDL_Surface*>(TextPictureStore::Find(key));
        if (!s) return nullptr;
        TextEntry e;
        e.texture = m.MakeTexture(s);
        SDL_FreeSurface(s);
        // Not made: the font renders it as usual.
        if (!e.texture) return nullptr;
        // Goes into the same map TextTexture uses, so a request there with an equal key finds it
        // and renders nothing.
        it = m.texts.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = m.frameIndex;
    return it->second.texture.get();
}

std::int64_t Renderer::TextsRasterised() const {
    return _impl->textsRasterised;
}

std::int64_t Renderer::ImagesDecoded() const {
    return _impl->imagesDecoded;
}

// Gives the size in pixels a text takes up when drawn, or zero for an empty text, a missing font
// or a failed rendering. It takes the size from a drawn text's texture if there is one, then from
// an earlier measurement, and renders as a last resort.
Vector2 Renderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    Font* font = style.font ? style.font : Font::Default(style.pixelSize);
    if (!font) return {};
    Impl& m = *_impl;
    std::string key = TextKey(*font, utf8, style);
    if (auto drawn = m.texts.find(key); drawn != m.texts.end()) {
        const Texture* t = drawn->second.texture.get();
        return t ? Vector2{static_cast<float>(t->Width()), static_cast<float>(t->Height())}
                 : Vector2{};
    }
    auto it = m.measured.find(key);
    if (it == m.measured.end()) {
        // Rendered to be measured, then dropped: no texture is kept for a size only tried.
        MeasuredText e;
        // Measuring costs a full rendering, so it counts like a drawn text.
        ++m.textsRasterised;
        if (auto* s = static_cast<SDL_Surface*>(
                font->RenderWhite(utf8, style.align, std::max(style.wrapWidth, 0)))) {
            e.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
        it = m.measured.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = m.frameIndex;
    return it->second.size;
}

// The anchor is the point the style aligns to: its left edge, centre or right edge across, and its
// top, middle or bottom down.
void Renderer::DrawText(const std::string& utf8, Vector2 anchor, const TextStyle& style) {
    const Texture* t = TextTexture(utf8, style);
    if (!t) return;
    float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    // A centred text 101 pixels wide at x = 200 starts at 200 - 50.5 = 149.5, which rounds to 150
    // below.
    float x = anchor.x, y = anchor.y;
    if (style.align == ETextAlign::Center)
        x -= w * 0.5f;
    else if (style.align == ETextAlign::Right)
        x -= w;
    if (style.verticalAlign == EVerticalAlign::Middle)
        y -= h * 0.5f;
    else if (style.verticalAlign == EVerticalAlign::Bottom)
        y -= h;
    // Whole pixels keep the glyphs sharp.
    DrawTexture(*t, std::round(x), std::round(y), w, h, style.color);
}

// Reads one pixel as drawn so far, which forces out the pending batch and any owed clear. Calling
// it in the middle of a frame therefore splits batches. Outside the target, or when reading fails,
// the result is transparent black.
Color32 Renderer::ReadPixel(int x, int y) {
    Impl& m = *_impl;
    m.Flush();
    m.ApplyClear();
    SDL_RenderFlush(m.sdl);
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0, 0};
    Uint32 px = 0;
    if (m.surface) {
        // Rows are stepped by the pitch in bytes, which may be larger than the width times 4.
        const auto* row = static_cast<const Uint8*>(m.surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * m.surface->pitch;
        px = reinterpret_cast<const Uint32*>(row)[x];
        Color32 c;
        SDL_GetRGBA(px, m.surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(m.sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return {0, 0, 0, 0};
    // The value is ARGB8888: 0xFF102030 gives r 0x10, g 0x20, b 0x30 and a 0xFF.
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px),
            static_cast<Uint8>(px >> 24)};
}

// Writes what has been drawn so far, after the same settling as ReadPixel. An offscreen surface
// goes to the writer directly, while a window's pixels are first copied into a tightly packed
// buffer of 4 bytes a pixel.
bool Renderer::SavePng(const std::string& path) {
    Impl& m = *_impl;
    m.Flush();
    m.ApplyClear();
    SDL_RenderFlush(m.sdl);
    bool ok = false;
    std::string why;
    if (m.surface) {
        // The offscreen surface is ARGB8888, the layout the PNG writer takes.
        ok = PngFile::Write(path, m.surface->w, m.surface->h, m.surface->pixels, m.surface->pitch,
                            why);
    } else {
        const int w = Width(), h = Height();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(w, 0)) *
                                          static_cast<std::size_t>(std::max(h, 0)));
        if (pixels.empty() || SDL_RenderReadPixels(m.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                   pixels.data(), w * 4) != 0)
            why = SDL_GetError();
        else
            ok = PngFile::Write(path, w, h, pixels.data(), w * 4, why);
    }
    if (!ok) {
        Log::Error("Renderer: cannot write \"" + path + "\": " + why);
        return false;
    }
    return true;
}

}  // namespace engine
