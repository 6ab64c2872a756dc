#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"
#include "engine/ui/ui_kind.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {

struct Registry {
    std::vector<Canvas*> canvases;  // enabled canvases, in no particular order
    unsigned long long nextSequence = 0;
};

Registry& Canvases() {
    // Never destroyed: canvases still alive at exit unlist themselves after statics go.
    static auto* r = new Registry();
    return *r;
}

// A clip rectangle in target pixels (origin top-left, y down).
struct Clip {
    bool on = false;
    Rect pixels;
};

void ApplyClip(Renderer& r, const Clip& clip) {
    if (!clip.on) {
        r.ClearClipRect();
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip.pixels.x));
    const int y0 = static_cast<int>(std::floor(clip.pixels.y));
    const int x1 = static_cast<int>(std::ceil(clip.pixels.x + clip.pixels.width));
    const int y1 = static_cast<int>(std::ceil(clip.pixels.y + clip.pixels.height));
    r.SetClipRect(x0, y0, x1 - x0, y1 - y0);
}

/// The canvas-group alpha at an object, given the alpha above it; also its first mask and
/// whether it has a graphic.
float NodeAlpha(SceneObject& object, float alpha, Mask*& mask, bool& hasGraphic) {
    mask = nullptr;
    hasGraphic = false;
    for (const auto& c : object.Components()) {
        if (!c->Alive() || !c->Enabled()) continue;
        const std::uint8_t kind = UIKindOf(*c);
        hasGraphic = hasGraphic || (kind & kUIGraphic);
        if (kind & kUICanvasGroup) {
            const auto* g = static_cast<CanvasGroup*>(c.get());
            alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        }
        if ((kind & kUIMask) && !mask) mask = static_cast<Mask*>(c.get());
    }
    return alpha;
}

/// The graphics of one drawing pass through a canvas tree.
struct Pass {
    Renderer& renderer;
    /// Everything drawn before this object is hidden by it: those graphics are only
    /// prepared. Cleared when the pass reaches it.
    SceneObject* cover = nullptr;
    /// The whole tree is hidden (under another canvas): every graphic is only prepared.
    bool hidden = false;
};

// Hidden graphics get at most this many texts rasterised or images decoded a frame, so a
// screen full of new text is made ready over a few frames rather than in one long one.
constexpr std::int64_t kPreparedPerFrame = 2;

/// True while hidden graphics may still prepare in the renderer's current frame.
bool MayPrepare(const Renderer& renderer) {
    static const Renderer* seen = nullptr;
    static std::int64_t frame = -1, workAtStart = 0;
    const std::int64_t work = renderer.TextsRasterised() + renderer.ImagesDecoded();
    if (&renderer != seen || renderer.FrameIndex() != frame) {
        seen = &renderer;
        frame = renderer.FrameIndex();
        workAtStart = work;
    }
    return work - workAtStart < kPreparedPerFrame;
}

void DrawNode(Pass& pass, SceneObject& object, RectTransform& rt, const Affine2& toPixel,
              float alpha, const Clip& clip) {
    Renderer& renderer = pass.renderer;
    Mask* mask = nullptr;
    bool hasGraphic = false;
    alpha = NodeAlpha(object, alpha, mask, hasGraphic);
    if (&object == pass.cover) pass.cover = nullptr;
    if (hasGraphic && alpha > 0.0f && (!mask || mask->ShowMaskGraphic())) {
        const UIDrawContext ctx{renderer, toPixel, std::sqrt(std::fabs(toPixel.Determinant())),
                                alpha};
        // By index: a graphic's drawing may add components to its object.
        const auto& comps = object.Components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->Alive() || !c->Enabled() || !(UIKindOf(*c) & kUIGraphic)) continue;
            // A covered graphic keeps its text and images ready for when it shows again.
            if (!pass.cover && !pass.hidden)
                static_cast<Graphic*>(c)->Draw(ctx);
            else if (MayPrepare(renderer))
                static_cast<Graphic*>(c)->Prepare(ctx);
        }
    }
    Clip inner = clip;
    if (mask) {
        Rect own = rt.Rect().Mapped(toPixel);
        inner.pixels = clip.on ? Rect::Intersect(clip.pixels, own) : own;
        inner.on = true;
        // Nothing of the children could show.
        if (inner.pixels.width <= 0.0f || inner.pixels.height <= 0.0f) return;
        if (!pass.cover && !pass.hidden) ApplyClip(renderer, inner);
    }
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Owner();
        if (!o.ActiveSelf() || o.IsDestroying()) continue;
        RectTransform* crt = o.GetComponent<RectTransform>();
        if (!crt) continue;  // not part of the UI tree
        DrawNode(pass, o, *crt, toPixel * crt->LocalToParent(), alpha, inner);
    }
    if (mask && !pass.cover && !pass.hidden) ApplyClip(renderer, clip);
}

/// Walks the tree as DrawNode does and keeps in `cover` the last object with a graphic
/// that paints the whole target opaquely, unclipped.
void FindCover(Renderer& renderer, SceneObject& object, const Affine2& toPixel, float alpha,
               bool clipped, SceneObject*& cover) {
    Mask* mask = nullptr;
    bool hasGraphic = false;
    alpha = NodeAlpha(object, alpha, mask, hasGraphic);
    if (hasGraphic && !clipped && alpha > 0.0f && (!mask || mask->ShowMaskGraphic())) {
        const UIDrawContext ctx{renderer, toPixel, std::sqrt(std::fabs(toPixel.Determinant())),
                                alpha};
        for (const auto& c : object.Components()) {
            if (c->Alive() && c->Enabled() && (UIKindOf(*c) & kUIGraphic) &&
                static_cast<const Graphic*>(c.get())
                    ->CoversTarget(ctx, renderer.Width(), renderer.Height())) {
                cover = &object;
                break;
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Owner();
        if (!o.ActiveSelf() || o.IsDestroying()) continue;
        RectTransform* crt = o.GetComponent<RectTransform>();
        if (!crt) continue;
        FindCover(renderer, o, toPixel * crt->LocalToParent(), alpha, clipped || mask, cover);
    }
}

void LayoutNode(SceneObject& object) {
    for (const auto& c : object.Components())
        if (c->Alive() && c->Enabled() && (UIKindOf(*c) & kUIGridLayout))
            static_cast<GridLayoutGroup*>(c.get())->ApplyLayout();
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Owner();
        if (o.ActiveSelf() && !o.IsDestroying()) LayoutNode(o);
    }
}

}  // namespace

Canvas::~Canvas() {
    RemoveFromOverlays();
    if (_listed) std::erase(Canvases().canvases, this);
}

void Canvas::Visit(FieldVisitor& v) {
    v.Field("_referenceResolution", _referenceResolution);
    v.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    v.Field("_sortingOrder", _sortingOrder);
    if (v.GetMode() == FieldVisitor::Mode::Load) {
        SetReferenceResolution(_referenceResolution);
        SetMatchWidthOrHeight(_matchWidthOrHeight);
    }
    _scale = 0.0f;
}

void Canvas::Awake() {
    // The root rectangle lives in a RectTransform; a canvas made without one gets it here.
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = Owner().AddComponent<RectTransform>();
    rt->ForgetCanvas();
}

void Canvas::OnEnable() {
    if (!_listed) {
        Canvases().canvases.push_back(this);
        _listed = true;
    }
    AddToOverlays();
}

void Canvas::OnDisable() {
    RemoveFromOverlays();
    if (_listed) {
        std::erase(Canvases().canvases, this);
        _listed = false;
    }
}

void Canvas::AddToOverlays() {
    RemoveFromOverlays();
    _enableSequence = ++Canvases().nextSequence;
    _overlayId = RenderSystem::AddOverlay(
        [this](Renderer& r) {
            if (IsRootCanvas()) Draw(r);
        },
        _sortingOrder, [this](Renderer& r) { return IsRootCanvas() && FindCover(r); },
        [this](Renderer& r) {
            if (IsRootCanvas()) PrepareHidden(r);
        });
}

void Canvas::RemoveFromOverlays() {
    if (_overlayId) RenderSystem::RemoveOverlay(_overlayId);
    _overlayId = 0;
}

void Canvas::SetReferenceResolution(Vector2 r) {
    _referenceResolution = {std::max(r.x, 1.0f), std::max(r.y, 1.0f)};
    _scale = 0.0f;
}

void Canvas::SetMatchWidthOrHeight(float m) {
    _matchWidthOrHeight = mathf::Clamp01(m);
    _scale = 0.0f;
}

void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    // The overlay list keeps its order by insertion: re-add to take the new place.
    if (_overlayId) AddToOverlays();
}

float Canvas::ScaleFactor() const {
    const int w = Screen::Width(), h = Screen::Height();
    // Every layout query reaches the root: worked out again only when something changed.
    if (w != _scaleScreenW || h != _scaleScreenH || _scale <= 0.0f) {
        const float logW = std::log2(static_cast<float>(w) / _referenceResolution.x);
        const float logH = std::log2(static_cast<float>(h) / _referenceResolution.y);
        _scale = std::exp2(logW + (logH - logW) * _matchWidthOrHeight);
        _scaleScreenW = w;
        _scaleScreenH = h;
    }
    return _scale;
}

Vector2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    LayoutNode(Owner());
}

namespace {
/// Screen pixels (y up) to target pixels (y down).
Affine2 ScreenToTarget(const Renderer& renderer) {
    return {1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(renderer.Height())};
}
}  // namespace

bool Canvas::FindCover(Renderer& renderer) {
    _cover.Reset();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !Owner().ActiveInHierarchy()) return false;
    // The cover is sought in the layout the drawing will have.
    UpdateLayout();
    SceneObject* cover = nullptr;
    engine::FindCover(renderer, Owner(), ScreenToTarget(renderer) * rt->LocalToScreen(), 1.0f,
                      false, cover);
    if (!cover) return false;
    _cover.Reset(cover);
    _coverFrame = renderer.FrameIndex();
    return true;
}

void Canvas::PrepareHidden(Renderer& renderer) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !Owner().ActiveInHierarchy()) return;
    UpdateLayout();
    Pass pass{renderer, nullptr, true};
    DrawNode(pass, Owner(), *rt, ScreenToTarget(renderer) * rt->LocalToScreen(), 1.0f, Clip{});
}

void Canvas::Draw(Renderer& renderer) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !Owner().ActiveInHierarchy()) return;
    UpdateLayout();
    Pass pass{renderer, _coverFrame == renderer.FrameIndex() ? _cover.Get() : nullptr};
    DrawNode(pass, Owner(), *rt, ScreenToTarget(renderer) * rt->LocalToScreen(), 1.0f, Clip{});
    renderer.ClearClipRect();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvases().canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->_enableSequence < b->_enableSequence;
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->UpdateLayout();
}

}  // namespace engine
