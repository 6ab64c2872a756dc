#pragma once
// TextPictureStore: the pictures of the texts a run drew in its first frame, kept in a file
// so that the next run's first frame shows them without waiting for the text library to
// load or rasterising them again. A picture is used only while the font file it was drawn
// from is unchanged (same size and modification time); a missing, damaged or outdated
// file gives no pictures and is written anew. Inactive until Open() is called.
#include <string>

namespace engine {

class TextPictureStore {
public:
    /// Reads the pictures kept in the file and starts recording the texts rendered until
    /// FinishFirstFrame(); true when it held any. A missing or damaged file gives none. Call
    /// once, before the first frame, from the main thread.
    static bool Open(const std::string& file);
    /// True between Open() and FinishFirstFrame().
    static bool Recording();
    /// The key of a text drawn with the font file at the pixel size, aligned (ETextAlign as
    /// int) and wrapped at wrapWidth pixels (0: only at '\n'); also the renderer's text key.
    static std::string Key(const std::string& fontFile, int pixelSize, int align, int wrapWidth,
                           const std::string& utf8);
    /// The kept picture for the key: an SDL_Surface* the caller frees, white text on
    /// transparent as the font renders it, whose pixels stay valid until FinishFirstFrame()
    /// or Reset(); nullptr when none is kept for it or its font file changed.
    static void* Find(const std::string& key);
    /// While recording, keeps a copy of the picture just rendered for the key, drawn from
    /// the font file; does nothing otherwise.
    static void Remember(const std::string& key, const std::string& fontFile, const void* surface);
    /// Ends recording: writes the file when the texts rendered differ from those read
    /// (through a temporary file renamed over it; a failure is logged and play goes on), then
    /// lets go of every picture. Later calls do nothing.
    static void FinishFirstFrame();
    /// Forgets the file and every picture, as before Open() (for tests).
    static void Reset();
};

}  // namespace engine
