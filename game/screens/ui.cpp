/*
 * Drives panels through two lists: a history whose last entry is the current panel, and the live
 * panels that can be reused. Opening purges dead entries, starts hiding the old top, finds or
 * creates the wanted panel, pushes it and starts its Show(). Going back is an ordinary opening of
 * an older id, so both share that path. Hiding and showing may span frames, so panels are held by
 * handles that are checked again after each wait.
 */
#include "game/screens/ui.h"

#include <algorithm>

#include "engine/content/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/ui/canvas.h"
#include "game/screens/i_destroyable.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(UI);

namespace {

// A function-local static is built on first use, so the slot is ready whatever the order in which
// other statics are initialised.
engine::Ref<UI>& InstanceSlot() {
    static engine::Ref<UI> instance;
    return instance;
}

[[maybe_unused]] const bool kInstanceReset =
    engine::Statics::Register([] { InstanceSlot().Reset(); });

// Runs inner as part of the calling routine while `life` holds: a panel's Show() or Hide()
// must not be resumed once the panel it belongs to is gone.
engine::Routine WhileAlive(std::shared_ptr<engine::LifeToken> life, engine::Routine inner) {
    // Owns the released handle, so the inner coroutine is destroyed once on every way out,
    // including when this routine is itself destroyed while waiting.
    struct Owned {
        engine::Routine::Handle h;
        ~Owned() {
            if (h) h.destroy();
        }
    } owned{inner.Release()};
    if (!life || !life->alive) co_return;
    // An inner routine that finishes in its first run ends the wrapper here, without waiting a
    // frame.
    if (engine::Routine::RunFirst(owned.h)) co_return;
    for (;;) {
        co_await engine::NextFrame{};
        // The panel may have gone during the wait, so its life is checked before the inner routine
        // is resumed.
        if (!life->alive) co_return;
        if (engine::Routine::Tick(owned.h)) co_return;
    }
}

}  // namespace

void UI::Visit(engine::FieldVisitor& v) {
    v.Field("_initPanelId", _initPanelId);
    v.Field("_canvasPanels", _canvasPanels);
    v.Field("_templatePanels", _templatePanels);
}

UI* UI::Instance() {
    return InstanceSlot().Get();
}

void UI::Awake() {
    engine::Ref<UI>& instance = InstanceSlot();
    if (instance && instance.Get() != this) {
        engine::SceneObject::DestroyImmediate(&Owner());
        return;
    }
    // Set before the first panel opens, so code that runs during that opening already finds the
    // manager through Instance().
    instance.Reset(this);
    engine::SceneObject::DontDestroyOnLoad(&Owner());
    Init();
    OpenPanel(_initPanelId);
}

void UI::Init() {
    _canvas.Reset(GetComponent<engine::Canvas>());
    _stack.clear();
    _panels.clear();
    for (const auto& entry : _canvasPanels) {
        engine::SceneObject* obj = entry.Get();
        if (!obj) continue;
        if (IPanel* panel = obj->GetComponent<IPanel>()) {
            PanelRef ref = MakeRef(panel);
            if (ref.Get()) _panels.push_back(ref);
        }
    }
}

// The component handle decides whether the raw panel pointer may be handed out. An object marked
// for destruction already counts as gone, though its component still exists.
IPanel* UI::PanelRef::Get() const {
    engine::Component* c = component.Get();
    return c && !c->Owner().IsDestroying() ? panel : nullptr;
}

UI::PanelRef UI::MakeRef(IPanel* panel) {
    // The lifetime is tracked through the component, so an IPanel that is not also a component
    // gives an empty reference.
    auto* component = dynamic_cast<engine::Component*>(panel);
    if (!component) return {};
    return PanelRef{engine::Ref<engine::Component>(component), panel};
}

void UI::Open(int id) {
    OpenPanel(id);
}

void UI::OpenPanel(int id) {
    // Removes dead entries first, so the top of the history can be dereferenced below without a
    // null check.
    DropDestroyed();
    if (!_stack.empty() && _stack.back().Get()->Id() != id) {
        // HidePanel takes its reference by value, so the history can be changed below while the
        // hiding routine still waits.
        StartRoutine(HidePanel(_stack.back()));
        DropDestroyed();  // a destroyable panel may already be on its way out
    }

    PanelRef found;
    auto onStack = std::find_if(_stack.begin(), _stack.end(), [id](const PanelRef& p) {
        IPanel* panel = p.Get();
        return panel && panel->Id() == id;
    });
    // With history 1, 2, 3, opening 2 erases 2 and 3 here and pushes 2 again below, leaving 1, 2.
    // Opening the current id takes the same path, so its Show() runs again.
    if (onStack != _stack.end()) {
        // The entries above it leave the history; they were hidden when they stopped being
        // the top.
        found = *onStack;
        _stack.erase(onStack, _stack.end());
    } else {
        for (const PanelRef& p : _panels) {
            if (p.Get() && p.Get()->Id() == id) {
                found = p;
                break;
            }
        }
    }
    if (!found.Get()) {
        found = InstantiatePanel(id);
        // Leaves before the push and the event, so listeners hear nothing of an id that no panel
        // provides.
        if (!found.Get()) return;
        _panels.push_back(found);
    }

    _stack.push_back(found);
    SetPanelActive(*found.Get());
    // Waking the panel may have destroyed it.
    if (IPanel* panel = found.Get())
        StartRoutine(WhileAlive(found.component.Token(), panel->Show()));
    OnPanelChanged.Raise(id);
}

UI::PanelRef UI::InstantiatePanel(int id) {
    for (const auto& entry : _templatePanels) {
        engine::SceneObject* prototype = entry.Prototype();
        if (!prototype) continue;
        IPanel* panel = prototype->GetComponent<IPanel>();
        if (!panel || panel->Id() != id) continue;
        engine::SceneObject* copy = engine::Instantiate(prototype, &PanelParent(), true);
        // The first template with the id decides: if copying it fails, later templates with the
        // same id are not tried.
        if (!copy) return {};
        return MakeRef(copy->GetComponent<IPanel>());
    }
    return {};
}

void UI::SetPanelActive(IPanel& panel) {
    engine::SceneObject& obj = panel.PanelObject();
    if (!obj.ActiveSelf()) obj.SetActive(true);
}

engine::Routine UI::HidePanel(PanelRef ref) {
    IPanel* panel = ref.Get();
    if (!panel) co_return;
    // Taken before the wait, because the panel pointer may be dangling afterwards.
    engine::Ref<engine::SceneObject> obj(&panel->PanelObject());
    // An object that is already inactive is left alone: neither Hide() nor the destruction below
    // runs for it.
    if (!obj->ActiveSelf()) co_return;

    IDestroyable* destroyable = panel->AsDestroyable();
    engine::Ref<engine::Component> destroyablePart(dynamic_cast<engine::Component*>(destroyable));
    if (destroyable) {
        // Leaves the list before Hide() starts, so a search of the list during a long Hide() does
        // not pick a panel about to be destroyed.
        std::erase_if(_panels, [panel](const PanelRef& p) { return p.panel == panel; });
    }

    // Named, not a temporary in the co_await operand: GCC 12 can destroy those twice.
    engine::Routine hiding = WhileAlive(ref.component.Token(), panel->Hide());
    co_await hiding;

    if (destroyable) {
        // The raw interface pointer is used only while its component handle is still alive. The
        // object has its own check, since Hide() may have outlived either.
        if (destroyablePart) destroyable->Destroy();
        if (engine::SceneObject* o = obj.Get()) engine::SceneObject::Destroy(o);
    }
}

void UI::Back() {
    DropDestroyed();
    if (_stack.empty()) return;
    const int current = _stack.back().Get()->Id();
    // The entry nearest the bottom with another id: the oldest such entry of the history.
    for (const PanelRef& p : _stack) {
        IPanel* panel = p.Get();
        if (!panel) continue;
        const int id = panel->Id();
        if (id != current) {
            // For history 1, 2, 3 this opens 1 and cuts the history to just 1. The return must
            // follow at once, because opening changes the vector this loop walks.
            OpenPanel(id);
            return;
        }
    }
}

int UI::CurrentPanelId() const {
    // A const method cannot purge the history, so dead entries are stepped over from the top down.
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it)
        if (IPanel* p = it->Get()) return p->Id();
    return 0;
}

std::vector<int> UI::History() const {
    std::vector<int> ids;
    for (const PanelRef& p : _stack)
        if (IPanel* panel = p.Get()) ids.push_back(panel->Id());
    return ids;
}

void UI::DropDestroyed() {
    std::erase_if(_stack, [](const PanelRef& p) { return !p.Get(); });
    std::erase_if(_panels, [](const PanelRef& p) { return !p.Get(); });
}

engine::Transform& UI::PanelParent() const {
    if (engine::Canvas* canvas = _canvas.Get()) return canvas->GetTransform();
    // Without a canvas on the manager's object, copies go under the manager's own transform.
    return GetTransform();
}

}  // namespace kelvane
