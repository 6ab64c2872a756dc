#include "engine/render/font.h"

#include <SDL_ttf.h>
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/cached_file_stream.h"
#include "engine/render/media_path.h"

namespace engine {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";

// The SDL_ttf functions the fonts use, from the library loaded at run time.
struct Ttf {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_WasInit) WasInit = nullptr;
    decltype(&::TTF_OpenFontRW) OpenFontRW = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontSize) SetFontSize = nullptr;
    decltype(&::TTF_SetFontHinting) SetFontHinting = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    std::string error;  // why the library is missing; empty when loaded
};

template <typename F>
bool Bind(void* lib, const char* name, F& fn, std::string& error) {
    fn = reinterpret_cast<F>(::dlsym(lib, name));
    if (!fn && error.empty()) error = std::string("no ") + name + " in " + kTtfLibrary;
    return fn != nullptr;
}

Ttf LoadTtf() {
    Ttf t;
    // Never closed: fonts and glyph surfaces may be in use until the process ends.
    void* lib = ::dlopen(kTtfLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        t.error = why ? why : kTtfLibrary;
        return t;
    }
    Bind(lib, "TTF_Init", t.Init, t.error);
    Bind(lib, "TTF_WasInit", t.WasInit, t.error);
    Bind(lib, "TTF_OpenFontRW", t.OpenFontRW, t.error);
    Bind(lib, "TTF_CloseFont", t.CloseFont, t.error);
    Bind(lib, "TTF_SetFontSize", t.SetFontSize, t.error);
    Bind(lib, "TTF_SetFontHinting", t.SetFontHinting, t.error);
    Bind(lib, "TTF_FontLineSkip", t.FontLineSkip, t.error);
    Bind(lib, "TTF_SetFontWrappedAlign", t.SetFontWrappedAlign, t.error);
    Bind(lib, "TTF_RenderUTF8_Blended_Wrapped", t.RenderUTF8_Blended_Wrapped, t.error);
    Bind(lib, "TTF_RenderUTF8_Blended", t.RenderUTF8_Blended, t.error);
    return t;
}

/// Opens a font file's face at a size, read through a stream that keeps what it read:
/// nullptr (with SDL's error set) when the file cannot be opened or is no font.
TTF_Font* OpenFace(const Ttf& t, const std::string& file, int pixelSize) {
    SDL_RWops* stream = CachedFileStream::Open(file);
    // The face owns the stream from here on, also when the open fails.
    TTF_Font* face = stream ? t.OpenFontRW(stream, 1, pixelSize) : nullptr;
    // Glyphs are drawn as their outlines give them, anti-aliased, without the font's
    // hinting programs: at the sizes the game's texts are drawn a player sees little of
    // what hinting changes, and running the programs was most of the cost of a new text.
    if (face) t.SetFontHinting(face, TTF_HINTING_NONE);
    return face;
}

// The library is loaded once, by whichever thread comes first: the helper started by
// LoadLibraryAhead, or the main thread when it needs a font before the helper got going.
struct Loader {
    std::mutex mutex;
    std::condition_variable loaded;
    enum class EState { NotStarted, Loading, Done } state = EState::NotStarted;
    Ttf ttf;
    // A face the helper opened after the load (the default font), for the first Get of
    // its file to take; the size it was opened at.
    TTF_Font* opened = nullptr;
    std::string openedFile;
    int openedSize = 0;

    /// Loads unless another thread has begun; true when this call did the load. With a
    /// font file, also starts the library and opens the file's face.
    bool LoadIfFirst(const std::string& fontFile = {}) {
        {
            std::lock_guard lock(mutex);
            if (state != EState::NotStarted) return false;
            state = EState::Loading;
        }
        Ttf t = LoadTtf();
        TTF_Font* face = nullptr;
        if (t.error.empty() && !fontFile.empty() && (t.WasInit() > 0 || t.Init() == 0))
            face = OpenFace(t, fontFile, kOpenedSize);
        {
            std::lock_guard lock(mutex);
            ttf = std::move(t);
            opened = face;
            openedFile = face ? fontFile : std::string();
            openedSize = kOpenedSize;
            state = EState::Done;
        }
        loaded.notify_all();
        return true;
    }

    static constexpr int kOpenedSize = 32;
};

Loader& TheLoader() {
    // Never destroyed: a helper may still be loading when static objects go.
    static auto* l = new Loader();
    return *l;
}

/// The library's functions, loading it now or waiting for the load under way; nullptr
/// when the library is missing.
const Ttf* Library() {
    Loader& l = TheLoader();
    l.LoadIfFirst();
    std::unique_lock lock(l.mutex);
    l.loaded.wait(lock, [&] { return l.state == Loader::EState::Done; });
    return l.ttf.error.empty() ? &l.ttf : nullptr;
}

}  // namespace

struct Font::Face {
    TTF_Font* ttf = nullptr;
    int pixelSize = 0;  // the size the face is set to
    ~Face() {
        const Ttf* t = Library();
        if (ttf && t && t->WasInit() > 0) t->CloseFont(ttf);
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
    bool libraryMissingLogged = false;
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
    if (c.ttfStarted) return true;
    const Ttf* t = Library();
    if (!t) {
        if (!c.libraryMissingLogged) {
            Log::Error("Font: the text library cannot be loaded: " + TheLoader().ttf.error);
            c.libraryMissingLogged = true;
        }
        return false;
    }
    if (t->WasInit() <= 0 && t->Init() != 0) {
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
    } else if (Loader& l = TheLoader(); l.opened && l.openedFile == file) {
        // Opened on the helper while the program started; the loader is done with it.
        auto opened = std::make_unique<Face>();
        opened->ttf = std::exchange(l.opened, nullptr);
        opened->pixelSize = l.openedSize;
        face = opened.get();
        c.faces.emplace(file, std::move(opened));
    } else if (TTF_Font* f = file.empty() ? nullptr : OpenFace(*Library(), file, pixelSize)) {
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

namespace {
/// The face set to the size (a font exists only once the library is loaded).
TTF_Font* Sized(Font::Face& face, int pixelSize) {
    const Ttf* t = Library();
    // Setting the size drops the face's rendered glyphs; texts are cached as textures, so
    // this happens when a new text comes at another size than the one before.
    if (face.pixelSize != pixelSize && t->SetFontSize(face.ttf, pixelSize) == 0)
        face.pixelSize = pixelSize;
    return face.ttf;
}
}  // namespace

void* Font::RenderWhite(const std::string& utf8, ETextAlign align, int wrapWidth) const {
    TTF_Font* f = Sized(*_face, _pixelSize);
    const Ttf* t = Library();
    const SDL_Color white{255, 255, 255, 255};
    // One line: as wide as its glyphs. Aligned within the wrap width, a centred or right
    // aligned line would be as wide as that, mostly empty pixels to make and to draw; the
    // caller places the text by its alignment either way. Rendered first and measured
    // after: most texts fit on one line, and shaping a text to measure it costs as much
    // as rendering it.
    if (utf8.find_first_of("\r\n") == std::string::npos) {
        SDL_Surface* line = t->RenderUTF8_Blended(f, utf8.c_str(), white);
        if (!line || wrapWidth <= 0 || line->w <= wrapWidth) return line;
        SDL_FreeSurface(line);
    }
    t->SetFontWrappedAlign(f, align == ETextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                              : align == ETextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    return t->RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white,
                                         static_cast<Uint32>(std::max(wrapWidth, 0)));
}

void Font::LoadLibraryAhead() {
    Loader& l = TheLoader();
    {
        std::lock_guard lock(l.mutex);
        if (l.state != Loader::EState::NotStarted) return;
    }
    // The default font is opened too: the first texts are in it. Detached: the helper
    // holds nothing but the never-destroyed loader and the file's name.
    std::thread([&l, file = DefaultPath()] { l.LoadIfFirst(file); }).detach();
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
    return Library()->FontLineSkip(Sized(*_face, _pixelSize));
}

}  // namespace engine
