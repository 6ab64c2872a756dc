#include "engine/render/cached_file_stream.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct Block {
    Sint64 start = -1;  // file offset of the block; -1 when empty
    std::size_t length = 0;
    unsigned long long lastUse = 0;
    std::array<unsigned char, CachedFileStream::kBlockSize> bytes{};
};

struct Stream {
    int fd = -1;
    Sint64 size = 0;
    Sint64 position = 0;
    unsigned long long clock = 0;
    long long fileReads = 0;
    std::array<Block, CachedFileStream::kBlocks> blocks;

    ~Stream() {
        if (fd >= 0) ::close(fd);
    }

    /// Reads `count` bytes at `offset` from the file; the bytes read, -1 on an error.
    ssize_t ReadAt(void* out, std::size_t count, Sint64 offset) {
        std::size_t done = 0;
        while (done < count) {
            ++fileReads;
            const ssize_t n = ::pread(fd, static_cast<unsigned char*>(out) + done, count - done,
                                      static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(done);
    }

    /// The kept block holding the file's offset, reading it in (in place of the block
    /// used least recently) when it is not kept; nullptr on a read error.
    const Block* BlockAt(Sint64 offset) {
        const Sint64 start = offset - offset % CachedFileStream::kBlockSize;
        Block* victim = &blocks[0];
        for (Block& b : blocks) {
            if (b.start == start) {
                b.lastUse = ++clock;
                return &b;
            }
            if (b.lastUse < victim->lastUse) victim = &b;
        }
        const ssize_t n = ReadAt(victim->bytes.data(), victim->bytes.size(), start);
        if (n < 0) return nullptr;
        victim->start = start;
        victim->length = static_cast<std::size_t>(n);
        victim->lastUse = ++clock;
        return victim;
    }

    /// Copies up to `count` bytes from the current position; the bytes copied, -1 on an
    /// error.
    ssize_t Read(unsigned char* out, std::size_t count) {
        std::size_t done = 0;
        // A read of several blocks goes straight to the file: it would push out the
        // blocks that are read again and again.
        if (count >= static_cast<std::size_t>(CachedFileStream::kBlockSize) * 2) {
            const ssize_t n = ReadAt(out, count, position);
            if (n > 0) position += n;
            return n;
        }
        while (done < count && position < size) {
            const Block* b = BlockAt(position);
            if (!b) return done > 0 ? static_cast<ssize_t>(done) : -1;
            const std::size_t within = static_cast<std::size_t>(position - b->start);
            if (within >= b->length) break;  // the file is shorter than it said
            const std::size_t n = std::min(count - done, b->length - within);
            std::memcpy(out + done, b->bytes.data() + within, n);
            done += n;
            position += static_cast<Sint64>(n);
        }
        return static_cast<ssize_t>(done);
    }
};

Stream* Of(SDL_RWops* rw) {
    return static_cast<Stream*>(rw->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* rw) {
    return Of(rw)->size;
}

Sint64 SeekTo(SDL_RWops* rw, Sint64 offset, int whence) {
    Stream& s = *Of(rw);
    Sint64 base = 0;
    switch (whence) {
    case RW_SEEK_SET: base = 0; break;
    case RW_SEEK_CUR: base = s.position; break;
    case RW_SEEK_END: base = s.size; break;
    default: return SDL_SetError("CachedFileStream: unknown seek origin");
    }
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("CachedFileStream: seek before the start");
    s.position = to;
    return to;
}

size_t ReadSome(SDL_RWops* rw, void* out, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) {
        SDL_SetError("CachedFileStream: read too large");
        return 0;
    }
    Stream& s = *Of(rw);
    const ssize_t n = s.Read(static_cast<unsigned char*>(out), size * count);
    if (n < 0) {
        SDL_SetError("CachedFileStream: read failed: %s", std::strerror(errno));
        return 0;
    }
    // Whole objects only, as SDL's own streams count; a partial one is left unread.
    const std::size_t objects = static_cast<std::size_t>(n) / size;
    s.position -= static_cast<Sint64>(static_cast<std::size_t>(n) - objects * size);
    return objects;
}

size_t WriteNone(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("CachedFileStream: the stream is read-only");
    return 0;
}

int CloseStream(SDL_RWops* rw) {
    delete Of(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* CachedFileStream::Open(const std::string& path) {
    auto s = std::make_unique<Stream>();
    s->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (s->fd < 0 || ::fstat(s->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SDL_SetError("cannot open \"%s\": %s", path.c_str(),
                     s->fd < 0 ? std::strerror(errno) : "not a regular file");
        return nullptr;
    }
    s->size = static_cast<Sint64>(st.st_size);
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = SizeOf;
    rw->seek = SeekTo;
    rw->read = ReadSome;
    rw->write = WriteNone;
    rw->close = CloseStream;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = s.release();
    return rw;
}

long long CachedFileStream::FileReads(SDL_RWops* stream) {
    return stream ? Of(stream)->fileReads : 0;
}

}  // namespace engine
