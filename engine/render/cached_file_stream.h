#pragma once
// A read-only SDL stream over a file that keeps the blocks it last read in memory.
//
// A font's reader jumps between a few of the file's tables for every glyph it loads; on a
// plain file stream each jump empties the stream's buffer and costs a seek and a fresh
// read. Here a jump costs nothing, and a read within a kept block no call to the system.
#include <string>

struct SDL_RWops;

namespace engine {

class CachedFileStream {
public:
    /// Blocks kept, and their size in bytes.
    static constexpr int kBlocks = 16;
    static constexpr int kBlockSize = 4096;

    /// Opens the file for reading; nullptr (and SDL's error set) when it cannot be opened.
    /// Closing the stream (SDL_RWclose) closes the file and frees the blocks.
    static SDL_RWops* Open(const std::string& path);

    /// Reads the stream has made of the file since it was opened (for tests and tools).
    static long long FileReads(SDL_RWops* stream);
};

}  // namespace engine
