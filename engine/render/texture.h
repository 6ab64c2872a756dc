#pragma once
// A texture owned by the renderer that created it.

namespace engine {

/// A GPU- or software-side image of one renderer. Created and owned by Renderer; lives
/// as long as that renderer (or its cache entry).
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    /// Size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The backend texture (an SDL_Texture*), for the render backend only.
    void* Handle() const { return _handle; }

private:
    friend class Renderer;
    Texture(void* handle, int width, int height)
        : _handle(handle), _width(width), _height(height) {}
    void* _handle;
    int _width;
    int _height;
};

}  // namespace engine
