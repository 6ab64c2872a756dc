#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/media_path.h"

namespace engine {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are read as SDL_Color");

namespace {

constexpr int kMaxTargetSide = 16384;
// Text textures unused for this many frames are released.
constexpr std::int64_t kTextKeepFrames = 180;

struct TextEntry {
    std::unique_ptr<Texture> texture;  // null when the text renders to nothing
    std::int64_t lastUsed = 0;
};

}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;    // not owned
    SDL_Surface* surface = nullptr;  // owned, offscreen only
    SDL_Renderer* sdl = nullptr;

    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    const Texture* batchTexture = nullptr;

    int drawCalls = 0;
    std::int64_t frameIndex = 0;
    bool drawFailureLogged = false;

    std::unordered_map<std::string, std::unique_ptr<Texture>> textures;  // null: failed
    std::unordered_map<std::string, const Texture*> sprites;  // by content path; null: failed
    std::unordered_map<std::string, TextEntry> texts;

    ~Impl() {
        // Textures belong to the SDL renderer and must go before it.
        textures.clear();
        texts.clear();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    void Flush() {
        if (indices.empty()) {
            vertices.clear();
            return;
        }
        SDL_Texture* tex =
            batchTexture ? static_cast<SDL_Texture*>(batchTexture->Handle()) : nullptr;
        if (!tex) {
            // Opaque batches skip blending: the same pixels, drawn faster.
            bool translucent = false;
            for (const RenderVertex& v : vertices)
                if (v.color.a != 255) {
                    translucent = true;
                    break;
                }
            SDL_SetRenderDrawBlendMode(sdl, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        const RenderVertex* v = vertices.data();
        int rc = SDL_RenderGeometryRaw(sdl, tex, &v->position.x, sizeof(RenderVertex),
                                       reinterpret_cast<const SDL_Color*>(&v->color),
                                       sizeof(RenderVertex), &v->uv.x, sizeof(RenderVertex),
                                       static_cast<int>(vertices.size()), indices.data(),
                                       static_cast<int>(indices.size()), sizeof(int));
        if (rc != 0 && !drawFailureLogged) {
            // Once: a backend that refuses one batch usually refuses every frame.
            Log::Error(std::string("Renderer: drawing failed: ") + SDL_GetError());
            drawFailureLogged = true;
        }
        ++drawCalls;
        vertices.clear();
        indices.clear();
    }

    std::unique_ptr<Texture> MakeTexture(SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return std::unique_ptr<Texture>(new Texture(t, s->w, s->h));
    }

    void Sweep() {
        if (frameIndex % 60 != 0) return;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frameIndex - it->second.lastUsed > kTextKeepFrames)
                it = texts.erase(it);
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
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) {
        Log::Error(std::string("Renderer: cannot make a renderer for the window: ") +
                   SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::IsOffscreen() const {
    return _impl->surface != nullptr;
}

int Renderer::Width() const {
    if (_impl->surface) return _impl->surface->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->sdl, &w, &h);
    return w;
}

int Renderer::Height() const {
    if (_impl->surface) return _impl->surface->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->sdl, &w, &h);
    return h;
}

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
    m.sprites.clear();
    m.textures.clear();
    m.texts.clear();
    SDL_DestroyRenderer(m.sdl);
    SDL_FreeSurface(m.surface);
    m.sdl = r;
    m.surface = s;
    return true;
}

void Renderer::BeginFrame(Color clear) {
    Impl& m = *_impl;
    m.vertices.clear();
    m.indices.clear();
    m.batchTexture = nullptr;
    m.drawCalls = 0;
    ++m.frameIndex;
    Color32 c = Color32::From(clear);
    SDL_RenderSetClipRect(m.sdl, nullptr);
    SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m.sdl);
}

void Renderer::SetClipRect(int x, int y, int width, int height) {
    Impl& m = *_impl;
    m.Flush();
    const SDL_Rect r{x, y, std::max(width, 0), std::max(height, 0)};
    SDL_RenderSetClipRect(m.sdl, &r);
}

void Renderer::ClearClipRect() {
    Impl& m = *_impl;
    m.Flush();
    SDL_RenderSetClipRect(m.sdl, nullptr);
}

void Renderer::Flush() {
    _impl->Flush();
}

void Renderer::EndFrame() {
    Impl& m = *_impl;
    m.Flush();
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

GeometrySpan Renderer::Allocate(int vertexCount, int indexCount, const Texture* texture) {
    Impl& m = *_impl;
    if (texture != m.batchTexture) {
        m.Flush();
        m.batchTexture = texture;
    }
    std::size_t v0 = m.vertices.size(), i0 = m.indices.size();
    m.vertices.resize(v0 + static_cast<std::size_t>(std::max(vertexCount, 0)));
    m.indices.resize(i0 + static_cast<std::size_t>(std::max(indexCount, 0)));
    return {m.vertices.data() + v0, m.indices.data() + i0, static_cast<int>(v0)};
}

void Renderer::AddGeometry(const RenderVertex* vertices, int vertexCount, const int* indices,
                           int indexCount, const Texture* texture) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    GeometrySpan s = Allocate(vertexCount, indexCount, texture);
    std::copy(vertices, vertices + vertexCount, s.vertices);
    for (int i = 0; i < indexCount; ++i) s.indices[i] = indices[i] + s.baseVertex;
}

void Renderer::FillRect(float x, float y, float w, float h, Color color) {
    const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    DrawQuad(nullptr, corners, color);
}

void Renderer::DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, bool flipX,
                        bool flipY) {
    GeometrySpan s = Allocate(4, 6, texture);
    Color32 c = Color32::From(color);
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) s.vertices[i] = {corners[i], c, uv[i]};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) s.indices[i] = quad[i] + s.baseVertex;
}

void Renderer::DrawTexture(const Texture& texture, float x, float y, float w, float h,
                           Color color) {
    const Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    DrawQuad(&texture, corners, color);
}

const Texture* Renderer::LoadTexture(const std::string& file) {
    Impl& m = *_impl;
    if (auto it = m.textures.find(file); it != m.textures.end()) return it->second.get();
    std::unique_ptr<Texture> tex;
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
        tex = m.MakeTexture(s);
        SDL_FreeSurface(s);
        if (!tex)
            Log::Error("Renderer: cannot make a texture of \"" + file + "\": " + SDL_GetError());
    } else {
        Log::Error("Renderer: cannot load image \"" + file + "\": " + IMG_GetError());
    }
    const Texture* raw = tex.get();
    m.textures.emplace(file, std::move(tex));
    return raw;
}

const Texture* Renderer::LoadSprite(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    Impl& m = *_impl;
    if (auto it = m.sprites.find(contentPath); it != m.sprites.end()) return it->second;
    std::string name = contentPath;
    std::size_t slash = name.find_last_of("/\\");
    std::size_t dot = name.find_last_of('.');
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

const Texture* Renderer::TextTexture(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    Font* font = style.font ? style.font : Font::Default(style.pixelSize);
    if (!font) return nullptr;
    Impl& m = *_impl;
    std::string key;
    key.reserve(font->File().size() + utf8.size() + 24);
    key += font->File();
    key += '\x1f';
    key += std::to_string(font->PixelSize());
    key += '\x1f';
    key += std::to_string(static_cast<int>(style.align));
    key += '\x1f';
    key += std::to_string(std::max(style.wrapWidth, 0));
    key += '\x1f';
    key += utf8;
    auto it = m.texts.find(key);
    if (it == m.texts.end()) {
        auto* f = static_cast<TTF_Font*>(font->Handle());
        int align = style.align == ETextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                    : style.align == ETextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT;
        TTF_SetFontWrappedAlign(f, align);
        // Rendered white; the vertex colour tints it, so a colour change costs nothing.
        SDL_Color white{255, 255, 255, 255};
        TextEntry e;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            f, utf8.c_str(), white, static_cast<Uint32>(std::max(style.wrapWidth, 0)));
        if (s) {
            e.texture = m.MakeTexture(s);
            if (!e.texture)
                Log::Error("Renderer: cannot make a texture of a " + std::to_string(s->w) + "x" +
                           std::to_string(s->h) + " text: " + SDL_GetError());
            SDL_FreeSurface(s);
        }
        it = m.texts.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = m.frameIndex;
    return it->second.texture.get();
}

Vector2 Renderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    const Texture* t = TextTexture(utf8, style);
    if (!t) return {};
    return {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

void Renderer::DrawText(const std::string& utf8, Vector2 anchor, const TextStyle& style) {
    const Texture* t = TextTexture(utf8, style);
    if (!t) return;
    float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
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

Color32 Renderer::ReadPixel(int x, int y) {
    Impl& m = *_impl;
    m.Flush();
    SDL_RenderFlush(m.sdl);
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0, 0};
    Uint32 px = 0;
    if (m.surface) {
        const auto* row = static_cast<const Uint8*>(m.surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * m.surface->pitch;
        px = reinterpret_cast<const Uint32*>(row)[x];
        Color32 c;
        SDL_GetRGBA(px, m.surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(m.sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return {0, 0, 0, 0};
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px),
            static_cast<Uint8>(px >> 24)};
}

bool Renderer::SavePng(const std::string& path) {
    Impl& m = *_impl;
    m.Flush();
    SDL_RenderFlush(m.sdl);
    int rc = -1;
    if (m.surface) {
        rc = IMG_SavePNG(m.surface, path.c_str());
    } else {
        int w = Width(), h = Height();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s && SDL_RenderReadPixels(m.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                      s->pitch) == 0)
            rc = IMG_SavePNG(s, path.c_str());
        if (s) SDL_FreeSurface(s);
    }
    if (rc != 0) {
        Log::Error("Renderer: cannot write \"" + path + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
