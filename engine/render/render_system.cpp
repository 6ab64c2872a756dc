/*
 * Owns the current renderer and draws frames with it: the enabled renderer components in sorted
 * order through the main camera, then the overlays. The Init calls install a renderer and hook
 * RenderFrame into the world's render phase; in on-demand mode the hook draws nothing and frames
 * come from direct calls. DrawScene leaves the frame open, so that SaveScreenshot can read the
 * picture before EndFrame.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_component.h"
#include "engine/render/text_picture_store.h"

namespace engine {

namespace {

// DrawScene calls draw without testing it, so it must be set; covers and whileCovered may be
// empty.
struct Overlay {
    int id;
    int order;
    std::function<void(Renderer&)> draw;
    std::function<bool(Renderer&)> covers;
    std::function<void(Renderer&)> whileCovered;
};

struct State {
    std::unique_ptr<Renderer> renderer;
    // 0 means that no hook is installed.
    int hookId = 0;
    bool onDemand = false;
    long long frames = 0;
    int lastCount = 0;
    std::vector<Overlay> overlays;
    // Shutdown leaves this counter alone, so an id from before it cannot match an overlay added
    // later.
    int nextOverlay = 0;
    std::vector<RendererComponent*> drawList;  // reused each frame
};

State& S() {
    // Never destroyed: releasing SDL objects during exit could outlive SDL itself.
    static auto* s = new State();
    return *s;
}

void DrawScene(Renderer& r) {
    State& s = S();
    Camera* cam = Camera::Main();
    r.BeginFrame(cam ? cam->BackgroundColor() : Color::Black());
    s.drawList.clear();
    // Overlays may add or remove overlays: run over a copy.
    std::vector<Overlay> overlays = s.overlays;
    // The topmost overlay that covers the target hides the scene and the overlays below.
    std::size_t first = overlays.size();
    while (first > 0 && !(overlays[first - 1].covers && overlays[first - 1].covers(r))) --first;
    // first now lies one past the topmost covering overlay, or at 0 if none covers. With three
    // overlays of which the middle one covers, it is 2 and drops to 1: overlay 0 gets
    // whileCovered, and 1 and 2 are drawn.
    const bool covered = first > 0;
    if (covered) --first;
    if (cam && !covered) {
        for (RendererComponent* c : RendererComponent::EnabledRenderers())
            if (c->IsActiveAndEnabled()) s.drawList.push_back(c);
        std::sort(s.drawList.begin(), s.drawList.end(),
                  [](const RendererComponent* a, const RendererComponent* b) {
                      return RendererComponent::DrawsBefore(*a, *b);
                  });
        const Affine2 view = cam->WorldToPixel();
        // The last value is pixels per world unit, the orthographic size being half the view's
        // height: 720 pixels and a size of 5 give 72.
        DrawContext ctx{r, view, static_cast<float>(r.Height()) / (2.0f * cam->OrthographicSize())};
        for (RendererComponent* c : s.drawList) c->Draw(ctx);
    }
    s.lastCount = static_cast<int>(s.drawList.size());
    r.Flush();
    for (std::size_t i = 0; i < first; ++i)
        if (overlays[i].whileCovered) overlays[i].whileCovered(r);
    for (std::size_t i = first; i < overlays.size(); ++i) {
        overlays[i].draw(r);
        r.Flush();
    }
    ++s.frames;
}

void Install(std::unique_ptr<Renderer> r) {
    State& s = S();
    s.renderer = std::move(r);
    s.frames = 0;
    s.lastCount = 0;
    // Comes after the renderer is stored, because AttachToWorld adds no hook without one.
    RenderSystem::AttachToWorld();
}

}  // namespace

bool RenderSystem::InitOffscreen(int width, int height) {
    auto r = Renderer::CreateOffscreen(width, height);
    if (!r) return false;
    Install(std::move(r));
    return true;
}

bool RenderSystem::InitWindow(void* sdlWindow, bool vsync) {
    auto r = Renderer::CreateForWindow(sdlWindow, vsync);
    if (!r) return false;
    Install(std::move(r));
    return true;
}

void RenderSystem::AttachToWorld() {
    State& s = S();
    // Dropping the old hook first lets this be called again without drawing twice a frame.
    if (s.hookId) World::RemoveHook(s.hookId);
    s.hookId = 0;
    if (!s.renderer) return;
    s.hookId = World::AddHook(FramePhase::Render, [](float) {
        // The mode is read at each frame, so SetDrawOnDemand takes effect without hooking again.
        if (!S().onDemand) RenderFrame();
    });
}

void RenderSystem::Shutdown() {
    State& s = S();
    if (s.hookId) World::RemoveHook(s.hookId);
    s.hookId = 0;
    s.renderer.reset();
    s.drawList.clear();
    s.overlays.clear();
    s.frames = 0;
    s.lastCount = 0;
    s.onDemand = false;
}

Renderer* RenderSystem::GetRenderer() {
    return S().renderer.get();
}

void RenderSystem::RenderFrame() {
    Renderer* r = GetRenderer();
    if (!r) return;
    DrawScene(*r);
    r->EndFrame();
    if (TextPictureStore::Recording()) {
        // The texts of the first frame shown are kept for the next run's first frame.
        TextPictureStore::FinishFirstFrame(r->Width(), r->Height());
        // Later texts need the text library (if the first frame did not load it): it loads
        // on a helper from here, while the next frame waits its turn.
        Font::LoadLibraryAhead();
    }
}

void RenderSystem::SetDrawOnDemand(bool onDemand) {
    S().onDemand = onDemand;
}

long long RenderSystem::FramesRendered() {
    return S().frames;
}

int RenderSystem::LastRendererCount() {
    return S().lastCount;
}

int RenderSystem::AddOverlay(std::function<void(Renderer&)> draw, int order,
                             std::function<bool(Renderer&)> covers,
                             std::function<void(Renderer&)> whileCovered) {
    State& s = S();
    int id = ++s.nextOverlay;
    // upper_bound places a new overlay after those of equal order, so it is drawn over them:
    // adding order 10 to 0, 10, 20 puts it third.
    auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                               [](int o, const Overlay& x) { return o < x.order; });
    s.overlays.insert(
        at, Overlay{id, order, std::move(draw), std::move(covers), std::move(whileCovered)});
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    auto& o = S().overlays;
    o.erase(std::remove_if(o.begin(), o.end(), [id](const Overlay& x) { return x.id == id; }),
            o.end());
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    Renderer* r = GetRenderer();
    if (!r) {
        Log::Error("RenderSystem: no render target to take a screenshot of");
        return false;
    }
    // An offscreen target drawn by the hook is saved as it stands. Otherwise a fresh scene is
    // drawn and saved before EndFrame, and that drawing also counts in FramesRendered().
    if (r->IsOffscreen() && !S().onDemand) return r->SavePng(path);
    DrawScene(*r);
    bool ok = r->SavePng(path);
    r->EndFrame();
    return ok;
}

}  // namespace engine
