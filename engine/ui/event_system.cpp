/*
 * Turns finger reports into press, click and drag calls on the handlers of the canvas tree. Each
 * report lays out the canvases, finds the topmost graphic under the finger, then runs the press,
 * move or release step on that finger's record. The records live in one shared state: a press
 * fills in its targets, moves may turn it into a drag, and a release closes it and clears them. A
 * released record stays readable for the rest of its frame. Handlers can re-enter at any call, so
 * flags and targets are updated before calls and read again after them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_kind.h"

namespace engine {

namespace {

// ProcessTouches casts one enum to the other by value, so a reordering of either has to fail the
// build.
static_assert(static_cast<int>(TouchPhase::Began) == static_cast<int>(EPointerPhase::Began) &&
                  static_cast<int>(TouchPhase::Moved) == static_cast<int>(EPointerPhase::Moved) &&
                  static_cast<int>(TouchPhase::Stationary) ==
                      static_cast<int>(EPointerPhase::Stationary) &&
                  static_cast<int>(TouchPhase::Ended) == static_cast<int>(EPointerPhase::Ended) &&
                  static_cast<int>(TouchPhase::Canceled) ==
                      static_cast<int>(EPointerPhase::Canceled),
              "touch phases map one to one onto pointer phases");

constexpr float kDefaultDragThreshold = 20.0f;
constexpr float kReferenceShortSide = 1080.0f;
// Longest pause between two clicks of a finger that still count as a row; a gap of exactly this
// length already breaks it.
constexpr double kMultiClickSeconds = 0.3;

struct PointerRecord {
    PointerEventData data;
    // Frame of the release or cancel; -1 while down or hovering.
    std::int64_t releasedFrame = -1;
};

// The last click of a finger, kept past its release to count clicks in a row.
struct ClickHistory {
    Ref<SceneObject> object;
    double time = 0.0;
    int count = 0;
};

struct State {
    // Held by shared pointer: a handler may reset the event system while its record is in use.
    std::map<int, std::shared_ptr<PointerRecord>> pointers;
    std::map<int, ClickHistory> clicks;
    float dragThreshold = kDefaultDragThreshold;
};

State& S() {
    // Allocated on first use and never freed, so it stays usable while other statics are being
    // destroyed.
    static auto* s = new State();
    return *s;
}

// The constant exists for its initialiser, which registers the reset at program start.
const bool kResetRegistered = Statics::Register([] { EventSystem::Reset(); });

// Fingers released in an earlier frame are no longer current touches.
void Prune() {
    const std::int64_t frame = Time::FrameCount();
    // A release in the current frame is kept so that Pointer and IsPointerOverUI can still answer
    // for it. Records that are down or hovering hold -1 and are not dropped here.
    std::erase_if(S().pointers, [frame](const auto& p) {
        return p.second->releasedFrame >= 0 && p.second->releasedFrame != frame;
    });
}

std::shared_ptr<PointerRecord> Find(int id) {
    Prune();
    auto it = S().pointers.find(id);
    return it == S().pointers.end() ? nullptr : it->second;
}

template <typename H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (c->Alive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

bool HasDragHandler(const SceneObject& o) {
    return HasHandler<IBeginDragHandler>(o) || HasHandler<IDragHandler>(o) ||
           HasHandler<IEndDragHandler>(o);
}

// The nearest object from `from` up (itself included) that passes the test.
template <typename Test>
SceneObject* FindUp(SceneObject* from, Test test) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        if (test(t->Owner())) return &t->Owner();
    return nullptr;
}

template <typename H>
SceneObject* FindHandler(SceneObject* from) {
    return FindUp(from, [](const SceneObject& o) { return HasHandler<H>(o); });
}

// Calls every active, enabled H on the target. Opening calls (`gated`) are dropped below
// a canvas group that is not interactable; closing calls always go through, so that
// every press gets its release.
template <typename H, typename Call>
void Execute(SceneObject* target, bool gated, Call call) {
    if (!target || !target->Alive() || target->IsDestroying() || !target->ActiveInHierarchy())
        return;
    if (gated && !CanvasGroup::AllowsInteraction(*target)) return;
    // The handlers are collected before the first call because a handler may add or remove
    // components, which would upset a loop over the live list. Each one is looked up and tested
    // again just before its turn, so one disabled by an earlier handler is skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (c->Alive() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
}

// Visits the tree in reverse drawing order and stops at the first graphic hit, which is
// the one drawn last. `blocked`: a canvas group above lets the pointer through.
Graphic* RaycastNode(SceneObject& object, RectTransform& rt, const Affine2& toScreen, Vector2 p,
                     bool blocked) {
    bool masked = false, hasTarget = false;
    for (const auto& c : object.Components()) {
        if (!c->Alive() || !c->Enabled()) continue;
        const std::uint8_t kind = UIKindOf(*c);
        if (kind & kUIGraphic)
            hasTarget = hasTarget || static_cast<Graphic*>(c.get())->RaycastTarget();
        if (kind & kUICanvasGroup) {
            const auto* group = static_cast<CanvasGroup*>(c.get());
            // A group that ignores its parents replaces the inherited answer instead of adding to
            // it. That is why the children are still walked while `blocked` is set: such a group
            // further down can make its subtree hittable again.
            blocked = group->IgnoreParentGroups() ? !group->BlocksRaycasts()
                                                  : blocked || !group->BlocksRaycasts();
        }
        if (kind & kUIMask) masked = true;
    }
    // A mask clips to its rectangle's screen bounds, as drawing does.
    if (!masked || rt.Rect().Mapped(toScreen).Contains(p)) {
        const auto& children = object.GetTransform().Children();
        // Children draw over their parent and later siblings over earlier ones, so the children
        // are tried first, last to first, and the object's own graphics only after them.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            SceneObject& o = (*it)->Owner();
            // ActiveSelf is enough, because the walk skips every inactive object on its way down
            // and so never gets below one.
            if (!o.ActiveSelf() || o.IsDestroying()) continue;
            RectTransform* crt = o.GetComponent<RectTransform>();
            if (!crt) continue;
            if (Graphic* g = RaycastNode(o, *crt, toScreen * crt->LocalToParent(), p, blocked))
                return g;
        }
    }
    // A transform flattened to almost no area has no usable inverse, so the object's own graphics
    // can't be hit. This comes after the children, which have already had their turn.
    if (!hasTarget || blocked || std::fabs(toScreen.Determinant()) < 1e-12f) return nullptr;
    const Vector2 local = toScreen.Inverse().Apply(p);
    const auto& comps = object.Components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        if (!(UIKindOf(**it) & kUIGraphic)) continue;
        auto* g = static_cast<Graphic*>(it->get());
        if (g->Alive() && g->Enabled() && g->RaycastTarget() && g->ContainsLocalPoint(local))
            return g;
    }
    return nullptr;
}

SceneObject* RaycastObject(Vector2 p) {
    Graphic* g = EventSystem::Raycast(p);
    return g ? &g->Owner() : nullptr;
}

void ProcessMove(PointerRecord& rec, Vector2 pos) {
    PointerEventData& d = rec.data;
    d.delta = pos - d.position;
    d.position = pos;
    // Refreshed for hovering pointers too; only the steps after the pressed test belong to a
    // press.
    d.pointerCurrentRaycast = RaycastObject(pos);
    if (!d.pressed) return;
    SceneObject* drag = d.pointerDrag.Get();
    if (drag && !d.dragging) {
        const float threshold = EventSystem::DragThresholdPixels();
        // Compares squares to avoid a root. With a threshold of 20 pixels, a finger 12 right and
        // 16 up of its press gives 144 + 256 = 400, which reaches 400 and starts the drag. The
        // distance is measured from the press, not from the last report, so slow movement adds up.
        if ((pos - d.pressPosition).SqrMagnitude() >= threshold * threshold) {
            // Dragging is not clicking: a press held by another object ends here.
            d.eligibleForClick = false;
            // The targets are cleared before OnPointerUp runs, so the later release can't deliver
            // a second one. When the same object takes both press and drag, it keeps the press
            // until the finger lifts, but no longer gets a click.
            if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
                d.pointerPress.Reset();
                d.rawPointerPress.Reset();
                Execute<IPointerUpHandler>(press, false,
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            }
            d.dragging = true;
            Execute<IBeginDragHandler>(drag, true, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        }
    }
    // The report that starts a drag also delivers its movement here, right after OnBeginDrag. The
    // target is read again since that handler may have destroyed it, and a finger that did not
    // move sends no OnDrag.
    if (d.dragging && d.delta != Vector2{})
        Execute<IDragHandler>(d.pointerDrag.Get(), true, [&](IDragHandler& h) { h.OnDrag(d); });
}

void ProcessRelease(PointerRecord& rec, bool canceled) {
    PointerEventData& d = rec.data;
    // Cleared before any handler runs: a CancelAll made from a handler picks only pressed records
    // and so leaves this one alone.
    d.pressed = false;
    rec.releasedFrame = Time::FrameCount();
    SceneObject* press = d.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, false, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Read again, because OnPointerUp may have destroyed the object.
    press = d.pointerPress.Get();
    // The object now under the finger is resolved up to its click handler and compared with the
    // pressed object. Pressing a button's label and releasing on its background therefore still
    // clicks, as both lead up to the button.
    if (!canceled && press && d.eligibleForClick &&
        FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get()) == press) {
        const double now = Time::GetTime();
        // Drops stale entries of every finger, and those with a time later than now, which remain
        // when the clock has been set back.
        std::erase_if(S().clicks, [now](const auto& c) {
            return now - c.second.time >= kMultiClickSeconds || now < c.second.time;
        });
        ClickHistory& h = S().clicks[d.pointerId];
        // Clicks on one object at 1.0, 1.2 and 1.4 seconds count 1, 2, 3, as each gap is measured
        // from the click before. The next at 1.8 finds its entry dropped and starts at 1 again, as
        // does a click on another object.
        h.count = h.object.Get() == press ? h.count + 1 : 1;
        h.object = press;
        h.time = now;
        d.clickCount = h.count;
        d.clickTime = now;
        Execute<IPointerClickHandler>(press, true,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // OnEndDrag is not gated, so a drag that began is closed even if its canvas group has since
    // stopped being interactable.
    if (d.dragging) {
        d.dragging = false;
        Execute<IEndDragHandler>(d.pointerDrag.Get(), false,
                                 [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
}

void ProcessPress(PointerRecord& rec, int id, Vector2 pos) {
    PointerEventData& d = rec.data;
    d.pointerId = id;
    d.position = pos;
    d.delta = {};
    d.pressPosition = pos;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    rec.releasedFrame = -1;
    SceneObject* hit = RaycastObject(pos);
    d.pointerCurrentRaycast = hit;
    d.rawPointerPress = hit;
    // Press and drag targets are searched separately from the same hit, so a button inside a
    // scrolling panel can take the press while the panel waits for the drag.
    d.pointerDrag = FindUp(hit, HasDragHandler);
    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    // With no down handler above the hit, the click handler holds the press without an
    // OnPointerDown call.
    d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, true,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Read through the reference again, since OnPointerDown may have destroyed the object.
    if (SceneObject* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, true,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

}  // namespace

void EventSystem::ProcessPointer(int fingerId, EPointerPhase phase, Vector2 screenPos) {
    std::shared_ptr<PointerRecord> rec = Find(fingerId);
    // A position that is not a number would spread into every rectangle it moves: the
    // finger keeps its last known place, and a press without one is dropped.
    if (!std::isfinite(screenPos.x) || !std::isfinite(screenPos.y)) {
        if (!rec || phase == EPointerPhase::Began) return;
        screenPos = rec->data.position;
    }
    // Layout groups place their children before anything is hit.
    Canvas::ForceUpdateCanvases();
    switch (phase) {
        case EPointerPhase::Began: {
            if (rec && rec->data.pressed) {
                // The finger's end was never reported: close its press first.
                ProcessRelease(*rec, true);
            }
            auto fresh = std::make_shared<PointerRecord>();
            // Stored before the press is processed, so a handler asking for Pointer() already
            // finds this press. A new record also keeps anything of the finger's previous press
            // from leaking in.
            S().pointers[fingerId] = fresh;
            ProcessPress(*fresh, fingerId, screenPos);
            break;
        }
        case EPointerPhase::Moved:
        case EPointerPhase::Stationary:
            if (!rec) {
                // A pointer seen without a press (a hovering mouse): track where it is.
                rec = std::make_shared<PointerRecord>();
                rec->data.pointerId = fingerId;
                rec->data.position = screenPos;
                S().pointers[fingerId] = rec;
            }
            ProcessMove(*rec, screenPos);
            break;
        case EPointerPhase::Ended:
        case EPointerPhase::Canceled:
            if (!rec) return;
            // A hovering or already released finger has nothing to close; a repeated end report
            // only updates its position.
            if (!rec->data.pressed) {
                rec->data.position = screenPos;
                return;
            }
            // The final movement goes first because it refreshes the object under the finger,
            // which the click test reads, and because a last jump past the threshold must become a
            // drag rather than a click.
            ProcessMove(*rec, screenPos);
            ProcessRelease(*rec, phase == EPointerPhase::Canceled);
            break;
    }
}

void EventSystem::ProcessTouches(const std::vector<Touch>& touches) {
    // A copy: a handler may feed the input layer, which rebuilds its list.
    const std::vector<Touch> frame = touches;
    for (const Touch& t : frame)
        ProcessPointer(t.fingerId, static_cast<EPointerPhase>(t.phase), t.position);
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    std::shared_ptr<PointerRecord> rec = Find(fingerId);
    if (!rec) return false;
    Canvas::ForceUpdateCanvases();
    return Raycast(rec->data.position) != nullptr;
}

std::function<bool(int)> EventSystem::PointerOverProvider() {
    return [](int fingerId) { return IsPointerOverUI(fingerId); };
}

Graphic* EventSystem::Raycast(Vector2 screenPos) {
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    // Last drawn is on top, so the canvases are asked in reverse drawing order.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RectTransform* rt = (*it)->GetComponent<RectTransform>();
        if (!rt) continue;
        if (Graphic* g = RaycastNode((*it)->Owner(), *rt, rt->LocalToScreen(), screenPos, false))
            return g;
    }
    return nullptr;
}

const PointerEventData* EventSystem::Pointer(int fingerId) {
    std::shared_ptr<PointerRecord> rec = Find(fingerId);
    // The map keeps the record alive until the next prune, past the current frame.
    return rec ? &rec->data : nullptr;
}

float EventSystem::DragThreshold() {
    return S().dragThreshold;
}

void EventSystem::SetDragThreshold(float referencePixels) {
    S().dragThreshold = std::max(referencePixels, 0.0f);
}

float EventSystem::DragThresholdPixels() {
    const float shortSide = static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    // On a 540 x 960 screen the default gives 20 * 540 / 1080 = 10 pixels, and the same in
    // landscape, as the shorter side is used.
    return S().dragThreshold * shortSide / kReferenceShortSide;
}

void EventSystem::CancelAll() {
    // Collected first, since the handlers run by the releases may change the map; the shared
    // pointers keep each record alive meanwhile.
    std::vector<std::shared_ptr<PointerRecord>> pressed;
    for (auto& [id, rec] : S().pointers)
        if (rec->data.pressed) pressed.push_back(rec);
    for (auto& rec : pressed) ProcessRelease(*rec, true);
    // Also drops hovering pointers and any press a handler started during the loop. The click
    // history stays, unlike in Reset.
    S().pointers.clear();
}

void EventSystem::Reset() {
    S().pointers.clear();
    S().clicks.clear();
    S().dragThreshold = kDefaultDragThreshold;
}

}  // namespace engine
