#pragma once
// TextPictureStore: the pictures of the texts a run drew in its first frame, kept in a file
// so that the next run's first frame shows them without waiting for the text library to
// load or rasterising them again. A picture is used only while the font file it was drawn
// from is unchanged (same size and modification time); a text the file lacks is drawn by
// the font and the file written anew; a missing or damaged file gives no pictures. A first
// frame with a text drawn without being looked for here (one that could not come from the
// file) leaves no file. Inactive until Open() is called.
#include <cstddef>
#include <cstdint>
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
    /// True when the pictures read were kept from a first frame on a target of width x height
    /// pixels and every font file they were drawn from is unchanged: the same texts can then
    /// be shown from the file. False when none were read.
    static bool Serves(int width, int height);
    /// The key of a text drawn with the font file at the pixel size, aligned (ETextAlign as
    /// int) and wrapped at wrapWidth pixels (0: only at '\n'); also the renderer's text key.
    static std::string Key(const std::string& fontFile, int pixelSize, int align, int wrapWidth,
                           const std::string& utf8);
    /// The kept picture for the key: an SDL_Surface* the caller frees, white text on
    /// transparent as the font renders it, whose pixels stay valid until FinishFirstFrame()
    /// or Reset(); nullptr when none is kept for it or its font file changed. While
    /// recording, notes that the key was looked for.
    static void* Find(const std::string& key);
    /// While recording, keeps a copy of the picture just rendered for the key, drawn from
    /// the font file; does nothing otherwise.
    static void Remember(const std::string& key, const std::string& fontFile, const void* surface);
    /// Ends recording after the first frame, drawn on a target of width x height pixels: when
    /// every text it rendered was first looked for here (Find), writes the file if the texts
    /// or the size differ from those read (through a temporary file renamed over it; a
    /// failure is logged and play goes on); else removes the file. Then lets go of every
    /// picture. Later calls do nothing.
    static void FinishFirstFrame(int width, int height);
    /// Forgets the file and every picture, as before Open() (for tests).
    static void Reset();
    /// The check a kept-texts file ends with (8 bytes, as stored in memory), worked out over
    /// every byte before it.
    static std::uint64_t CheckOf(const void* bytes, std::size_t size);
};

}  // namespace engine
