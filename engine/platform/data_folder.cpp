/*
 * Chooses the data folder: a process-wide override first, then SDL's per-user folder, then one
 * under the system's temporary folder. Path works this out anew at each call, and an empty
 * override string means that none is set.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string& Override() {
    static std::string path;
    return path;
}

// "/data//" becomes "/data", while the size check keeps the root "/" whole.
std::string WithoutTrailingSeparator(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

void Ensure(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Log::Error("Data folder " + path + " cannot be created: " + ec.message());
}

}  // namespace

void DataFolder::SetOverride(const std::string& path) {
    if (path.empty()) {
        Override().clear();
        return;
    }
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    // Dot parts are resolved in the text alone, without looking at the disk: "saves/../data/"
    // given in /work becomes "/work/data".
    Override() = WithoutTrailingSeparator((ec ? fs::path(path) : abs).lexically_normal().string());
}

bool DataFolder::HasOverride() {
    return !Override().empty();
}

std::string DataFolder::Path() {
    if (HasOverride()) {
        Ensure(Override());
        return Override();
    }
    // SDL creates the folder itself; it needs no SDL_Init.
    if (char* pref = SDL_GetPrefPath("Kelvane", "Kelvane")) {
        std::string p = WithoutTrailingSeparator(pref);
        // SDL allocated the string, so SDL frees it, after p has its own copy.
        SDL_free(pref);
        return p;
    }
    std::error_code ec;
    std::string fallback = (fs::temp_directory_path(ec) / "Kelvane").string();
    Log::Error(std::string("No per-user data folder (") + SDL_GetError() + "); using " + fallback);
    Ensure(fallback);
    return fallback;
}

}  // namespace engine
