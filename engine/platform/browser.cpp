/*
 * Checks an address, records it and, unless recording is on, passes it to SDL.
 */
#include "engine/platform/browser.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

namespace {
bool g_recording = false;
std::vector<std::string> g_opened;

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    // Unsigned, so bytes from 0x80 up do not compare as negative and pass the check.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}
}  // namespace

bool Browser::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Listed in both modes, even when SDL then fails.
    g_opened.push_back(url);
    if (g_recording) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("could not open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Browser::UseRecording() {
    g_recording = true;
    g_opened.clear();
}

void Browser::UseSystem() { g_recording = false; }

const std::vector<std::string>& Browser::Opened() { return g_opened; }

}  // namespace engine
