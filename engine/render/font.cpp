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

struct Cache {
    // A null entry remembers a file that failed, so the failure is logged once.
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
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

Font::~Font() {
    if (_handle && TTF_WasInit() > 0) TTF_CloseFont(static_cast<TTF_Font*>(_handle));
}

Font* Font::Get(const std::string& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    Cache& c = TheCache();
    auto key = std::make_pair(file, pixelSize);
    if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second.get();
    if (!EnsureTtf()) return nullptr;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        Log::Error("Font: cannot open \"" + file + "\" at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
        c.fonts.emplace(key, nullptr);
        return nullptr;
    }
    auto* font = new Font(f, file, pixelSize);
    c.fonts.emplace(key, std::unique_ptr<Font>(font));
    return font;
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
    c.defaultKnown = false;
}

int Font::LineSkip() const {
    return TTF_FontLineSkip(static_cast<TTF_Font*>(_handle));
}

}  // namespace engine
