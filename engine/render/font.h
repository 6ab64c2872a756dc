#pragma once
// Fonts (TrueType through SDL_ttf), cached by file and pixel size. SDL_ttf and the
// libraries under it are loaded when the first font is opened, or ahead of that on a
// helper thread (LoadLibraryAhead), so a program does not wait for them as it starts.
#include <string>
#include <utility>

namespace engine {

/// Horizontal alignment of text lines and of the text block on its anchor point.
enum class ETextAlign { Left = 0, Center = 1, Right = 2 };

/// One font file at one pixel size. Fonts live in a process-wide cache until ClearCache();
/// hold them by pointer only between cache clears. The sizes of one file share one opened
/// face, set to the size in use when a font's backend handle is taken.
class Font {
public:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    /// The font file at the file path, opened at the pixel size (clamped to 1..512);
    /// cached. nullptr when the file does not open (logged once per file and size).
    static Font* Get(const std::string& file, int pixelSize);
    /// The default font at the pixel size: see DefaultPath().
    static Font* Default(int pixelSize);
    /// The first .ttf file (by name) in the content folder's fonts/, else DejaVu Sans.
    /// Looked up once per content folder (and again after ClearCache()).
    static std::string DefaultPath();
    /// Closes every cached font.
    static void ClearCache();
    /// Starts loading the text library on a helper thread and returns at once; the first
    /// font then waits only for what is left of the load. The default font is opened there
    /// too. Call early, from the main thread, with the content folder chosen.
    static void LoadLibraryAhead();

    /// The file the font was opened from.
    const std::string& File() const { return _file; }
    /// The pixel size it was opened at.
    int PixelSize() const { return _pixelSize; }
    /// Distance between baselines of consecutive lines, in pixels.
    int LineSkip() const;
    /// The text in white on transparent (an SDL_Surface* the caller frees), lines aligned
    /// and wrapped at wrapWidth pixels (0: only at '\n'); a text of one line is as wide as
    /// its glyphs, whatever the alignment. nullptr when it renders to nothing. For the
    /// render backend.
    void* RenderWhite(const std::string& utf8, ETextAlign align, int wrapWidth) const;

    /// The opened face one file's sizes share.
    struct Face;

private:
    Font(Face* face, std::string file, int pixelSize)
        : _face(face), _file(std::move(file)), _pixelSize(pixelSize) {}
    Face* _face;  // owned by the cache
    std::string _file;
    int _pixelSize;
};

}  // namespace engine
