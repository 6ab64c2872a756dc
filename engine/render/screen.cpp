/*
 * Reports the size of the attached renderer, looked up anew on each call, or the stored fallback
 * size while there is none.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
int g_fallbackWidth = 1080;
int g_fallbackHeight = 1920;
}  // namespace

int Screen::Width() {
    Renderer* r = RenderSystem::GetRenderer();
    return r ? r->Width() : g_fallbackWidth;
}

int Screen::Height() {
    Renderer* r = RenderSystem::GetRenderer();
    return r ? r->Height() : g_fallbackHeight;
}

void Screen::SetFallbackSize(int width, int height) {
    // The floor of 1 keeps aspect ratios from dividing by zero.
    g_fallbackWidth = std::max(width, 1);
    g_fallbackHeight = std::max(height, 1);
}

}  // namespace engine
