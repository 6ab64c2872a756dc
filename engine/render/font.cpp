#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/media_path.h"

namespace engine {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

struct Font::Face {
    TTF_Font* ttf = nullptr;
    int pixelSize = 0;  // the size the face is set to
    ~Face() {
        if (ttf && TTF_WasInit() > 0) TTF_CloseFont(ttf);
    }
};

namespace {

struct Cache {
    // A null entry remembers a file that failed, so the failure is logged once.
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
    // One opened face per file: a face holds the file's tables and shaping data, which
    // are the same at every size.
    std::map<std::string, std::unique_ptr<Font::Face>> faces;
    bool ttfStarted = false;
    bool defaultKnown = false;
    std::string defaultRoot;  // the content folder defaultPath was looked up in
    std::string defaultPath;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

bool EnsureTtf() {
    Cache& c = TheCache();
    if (c.ttfStarted || TTF_WasInit() > 0) {
        c.ttfStarted = true;
        return true;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }
    c.ttfStarted = true;
    return true;
}

}  // namespace

Font::~Font() = default;

Font* Font::Get(const std::string& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    Cache& c = TheCache();
    auto key = std::make_pair(file, pixelSize);
    if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second.get();
    if (!EnsureTtf()) return nullptr;
    Face* face = nullptr;
    if (auto it = c.faces.find(file); it != c.faces.end()) {
        face = it->second.get();
    } else if (TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize)) {
        auto opened = std::make_unique<Face>();
        opened->ttf = f;
        opened->pixelSize = pixelSize;
        face = opened.get();
        c.faces.emplace(file, std::move(opened));
    }
    if (!face) {
        Log::Error("Font: cannot open \"" + file + "\" at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
        c.fonts.emplace(key, nullptr);
        return nullptr;
    }
    auto* font = new Font(face, file, pixelSize);
    c.fonts.emplace(key, std::unique_ptr<Font>(font));
    return font;
}

void* Font::Handle() const {
    // Setting the size drops the face's rendered glyphs; texts are cached as textures, so
    // this happens when a new text comes at another size than the one before.
    if (_face->pixelSize != _pixelSize && TTF_SetFontSize(_face->ttf, _pixelSize) == 0)
        _face->pixelSize = _pixelSize;
    return _face->ttf;
}

Font* Font::Default(int pixelSize) {
    return Get(DefaultPath(), pixelSize);
}

std::string Font::DefaultPath() {
    namespace fs = std::filesystem;
    Cache& c = TheCache();
    if (c.defaultKnown && c.defaultRoot == MediaPath::Root()) return c.defaultPath;
    std::error_code ec;
    fs::path folder = fs::path(MediaPath::Root()) / "fonts";
    std::vector<std::string> found;
    if (fs::is_directory(folder, ec)) {
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            if (!e.is_regular_file(ec)) continue;
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (ext == ".ttf") found.push_back(e.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    c.defaultKnown = true;
    c.defaultRoot = MediaPath::Root();
    c.defaultPath = found.empty() ? std::string(kSystemFont) : found.front();
    return c.defaultPath;
}

void Font::ClearCache() {
    Cache& c = TheCache();
    c.fonts.clear();
    c.faces.clear();
    c.defaultKnown = false;
}

int Font::LineSkip() const {
    return TTF_FontLineSkip(static_cast<TTF_Font*>(Handle()));
}

}  // namespace engine
