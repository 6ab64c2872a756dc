#include "engine/render/text_picture_store.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x5854564bu;  // "KVTX" as written on a little-endian machine
// Bumped whenever the pictures a font renders could change (hinting, wrapping, format).
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kMaxPictures = 256;
constexpr std::uint32_t kMaxKeyBytes = 1u << 16;
constexpr int kMaxSide = 4096;
// Far above what a first frame's texts take (about 90 KiB): a larger file is not read.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

struct FontIdentity {
    std::int64_t size = -1;
    std::int64_t modified = -1;
    bool operator==(const FontIdentity&) const = default;
};

FontIdentity IdentityOf(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    FontIdentity id;
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return {};
    id.size = static_cast<std::int64_t>(size);
    id.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return id;
}

struct Picture {
    std::string fontFile;
    FontIdentity font;
    int width = 0;
    int height = 0;
    // Rows of width * 4 bytes, ARGB8888: in the file's bytes as read, or of its own.
    const std::uint8_t* pixels = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

struct Store {
    std::string file;
    std::shared_ptr<const std::vector<std::uint8_t>> contents;  // the file as read
    bool recording = false;
    std::map<std::string, Picture> read;   // as the file had them
    int readWidth = 0, readHeight = 0;     // the size of the target the file's frame had
    std::map<std::string, Picture> drawn;  // shown this run: found or rendered
    std::set<std::string> asked;           // looked for in the file this run (Find)
    bool changed = false;                  // drawn holds a picture the file lacks
    std::map<std::string, FontIdentity> fonts;  // looked up once per font file
};

Store& S() {
    static Store s;
    return s;
}

const FontIdentity& FontNow(const std::string& file) {
    Store& s = S();
    auto it = s.fonts.find(file);
    if (it == s.fonts.end()) it = s.fonts.emplace(file, IdentityOf(file)).first;
    return it->second;
}

/// A check of the bytes: a file cut short or with bytes changed fails it. Word by word, so
/// the file's pictures cost little to check.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

/// Reads the bytes of a field from the first `size` bytes of the file's contents; false
/// past them.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t size)
        : _bytes(bytes), _size(size) {}
    template <typename T>
    bool Read(T& value) {
        if (_size - _at < sizeof(T)) return false;
        std::memcpy(&value, _bytes.data() + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    bool ReadBytes(std::size_t n, std::string& out) {
        if (_size - _at < n) return false;
        out.assign(reinterpret_cast<const char*>(_bytes.data() + _at), n);
        _at += n;
        return true;
    }
    bool Skip(std::size_t n, const std::uint8_t*& start) {
        if (_size - _at < n) return false;
        start = _bytes.data() + _at;
        _at += n;
        return true;
    }
    bool AtEnd() const { return _at == _size; }

private:
    const std::vector<std::uint8_t>& _bytes;
    std::size_t _size;
    std::size_t _at = 0;
};

std::vector<std::uint8_t> ReadWhole(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFileBytes) return bytes;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return bytes;
    // One read of the size the file had; a file that changed meanwhile fails the parse.
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

/// The pictures in the file's contents; none when anything in it is out of shape.
std::map<std::string, Picture> Parse(const std::shared_ptr<const std::vector<std::uint8_t>>& file,
                                     int& width, int& height) {
    std::map<std::string, Picture> pictures;
    // The last 8 bytes are the check of all before them.
    const std::vector<std::uint8_t>& bytes = *file;
    std::uint64_t check = 0;
    if (bytes.size() < sizeof check) return {};
    const std::size_t size = bytes.size() - sizeof check;
    std::memcpy(&check, bytes.data() + size, sizeof check);
    if (check != Checksum(bytes.data(), size)) return {};
    Reader r(bytes, size);
    std::uint32_t magic = 0, version = 0, count = 0;
    if (!r.Read(magic) || magic != kMagic || !r.Read(version) || version != kVersion ||
        !r.Read(width) || !r.Read(height) || !r.Read(count) || count > kMaxPictures)
        return {};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t keyBytes = 0, fontBytes = 0;
        std::string key;
        Picture p;
        if (!r.Read(keyBytes) || keyBytes > kMaxKeyBytes || !r.ReadBytes(keyBytes, key) ||
            !r.Read(fontBytes) || fontBytes > kMaxKeyBytes || !r.ReadBytes(fontBytes, p.fontFile) ||
            !r.Read(p.font.size) || !r.Read(p.font.modified) || !r.Read(p.width) ||
            !r.Read(p.height) || p.width < 1 || p.width > kMaxSide || p.height < 1 ||
            p.height > kMaxSide ||
            !r.Skip(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4,
                    p.pixels))
            return {};
        p.bytes = file;
        pictures.emplace(std::move(key), std::move(p));
    }
    if (!r.AtEnd()) return {};
    return pictures;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, const T& value) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), b, b + sizeof(T));
}

void PutBytes(std::vector<std::uint8_t>& out, const std::string& s) {
    Put(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

bool Write(const std::string& file, const std::map<std::string, Picture>& pictures, int width,
           int height) {
    std::vector<std::uint8_t> out;
    Put(out, kMagic);
    Put(out, kVersion);
    Put(out, width);
    Put(out, height);
    Put(out, static_cast<std::uint32_t>(pictures.size()));
    for (const auto& [key, p] : pictures) {
        PutBytes(out, key);
        PutBytes(out, p.fontFile);
        Put(out, p.font.size);
        Put(out, p.font.modified);
        Put(out, p.width);
        Put(out, p.height);
        out.insert(out.end(), p.pixels,
                   p.pixels + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    }
    Put(out, Checksum(out.data(), out.size()));
    // A temporary file renamed over the old one: a crash leaves the old file or the new.
    const std::string temp = file + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Lets go of every picture and of the file's bytes, their memory with them.
void DropPictures(Store& s) {
    std::map<std::string, Picture>().swap(s.read);
    std::map<std::string, Picture>().swap(s.drawn);
    std::set<std::string>().swap(s.asked);
    std::map<std::string, FontIdentity>().swap(s.fonts);
    s.contents.reset();
}

}  // namespace

bool TextPictureStore::Open(const std::string& file) {
    Reset();
    Store& s = S();
    s.file = file;
    s.recording = !file.empty();
    if (!s.recording) return false;
    s.contents = std::make_shared<const std::vector<std::uint8_t>>(ReadWhole(file));
    s.read = Parse(s.contents, s.readWidth, s.readHeight);
    if (s.read.empty()) s.readWidth = s.readHeight = 0;
    return !s.read.empty();
}

bool TextPictureStore::Recording() {
    return S().recording;
}

std::string TextPictureStore::Key(const std::string& fontFile, int pixelSize, int align,
                                  int wrapWidth, const std::string& utf8) {
    std::string key;
    key.reserve(fontFile.size() + utf8.size() + 24);
    key += fontFile;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += std::to_string(align);
    key += '\x1f';
    key += std::to_string(wrapWidth < 0 ? 0 : wrapWidth);
    key += '\x1f';
    key += utf8;
    return key;
}

bool TextPictureStore::Serves(int width, int height) {
    const Store& s = S();
    if (!s.recording || s.read.empty() || s.readWidth != width || s.readHeight != height)
        return false;
    for (const auto& [key, p] : s.read) {
        const FontIdentity& now = FontNow(p.fontFile);
        if (now.size < 0 || !(now == p.font)) return false;
    }
    return true;
}

void* TextPictureStore::Find(const std::string& key) {
    Store& s = S();
    if (!s.recording) return nullptr;
    s.asked.insert(key);
    auto it = s.read.find(key);
    if (it == s.read.end()) return nullptr;
    const Picture& p = it->second;
    const FontIdentity& now = FontNow(p.fontFile);
    if (now.size < 0 || !(now == p.font)) return nullptr;
    // Over the kept bytes, not a copy: they stay until FinishFirstFrame.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(p.pixels), p.width, p.height, 32, p.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    s.drawn.emplace(key, p);
    return surface;
}

void TextPictureStore::Remember(const std::string& key, const std::string& fontFile,
                                const void* surface) {
    Store& s = S();
    const auto* src = static_cast<const SDL_Surface*>(surface);
    if (!s.recording || !src || !src->pixels || src->w < 1 || src->h < 1 || src->w > kMaxSide ||
        src->h > kMaxSide || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_MUSTLOCK(src) || s.drawn.size() >= kMaxPictures || s.drawn.count(key))
        return;
    Picture p;
    p.fontFile = fontFile;
    p.font = FontNow(fontFile);
    if (p.font.size < 0) return;
    p.width = src->w;
    p.height = src->h;
    const std::size_t row = static_cast<std::size_t>(src->w) * 4;
    auto own = std::make_shared<std::vector<std::uint8_t>>(row * static_cast<std::size_t>(src->h));
    const auto* from = static_cast<const std::uint8_t*>(src->pixels);
    for (int y = 0; y < src->h; ++y)
        std::memcpy(own->data() + static_cast<std::size_t>(y) * row,
                    from + static_cast<std::size_t>(y) * static_cast<std::size_t>(src->pitch), row);
    p.pixels = own->data();
    p.bytes = std::move(own);
    s.drawn.emplace(key, std::move(p));
    s.changed = true;
}

void TextPictureStore::FinishFirstFrame(int width, int height) {
    Store& s = S();
    if (!s.recording) return;
    s.recording = false;
    // A text drawn without first being looked for here could not be shown from the file
    // next time either (a best-fit label, a text in the world): a file that cannot serve the
    // whole first frame is dropped, so that the next run loads the text library early.
    bool complete = true;
    for (const auto& [key, p] : s.drawn)
        if (!s.asked.count(key)) complete = false;
    if (!complete) {
        std::remove(s.file.c_str());
    } else {
        // Written when this run showed a text the file lacks, the file holds one not shown,
        // or the frame had another size.
        const bool rewrite = s.changed || s.drawn.size() != s.read.size() ||
                             width != s.readWidth || height != s.readHeight;
        if (rewrite && !s.drawn.empty() && !Write(s.file, s.drawn, width, height))
            Log::Warning("TextPictureStore: cannot write \"" + s.file + "\": " +
                         std::strerror(errno));
    }
    DropPictures(s);
}

void TextPictureStore::Reset() {
    Store& s = S();
    s.file.clear();
    s.recording = false;
    s.changed = false;
    s.readWidth = s.readHeight = 0;
    DropPictures(s);
}

std::uint64_t TextPictureStore::CheckOf(const void* bytes, std::size_t size) {
    return Checksum(static_cast<const std::uint8_t*>(bytes), size);
}

}  // namespace engine
