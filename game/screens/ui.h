#pragma once
// UI: the panel manager, one component on the canvas's scene object. It shows one panel at
// a time and keeps the history of opened panels (a stack whose top is the current panel).
//
// - Creation (Awake): the first manager becomes Instance() and its object is kept across
//   scene loads; a later one destroys its own object at once and does nothing more. The
//   first one lists the IPanel of each `_canvasPanels` entry (entries without one are
//   skipped) and opens `_initPanelId`.
// - Open(id): the current panel is hidden unless it has this id. The panel is then the one
//   on the history with this id (the history is cut back to it), else the first listed
//   panel with it, else a copy of the first `_templatePanels` entry with it, made under the
//   canvas with the template's local placement and listed for later openings. It is pushed,
//   its object activated, its Show() started, and OnPanelChanged(id) raised. An id that
//   nothing provides only hides the current panel; the history is left as it was.
// - Hiding runs the panel's Hide() to its end. A destroyable panel (AsDestroyable() not
//   null) leaves the list when its hiding starts and, once Hide() ended, gets Destroy() and
//   its object destroyed: each opening of its id makes a fresh copy from the template.
// - History entries of panels destroyed since they were pushed are skipped: Open, Back,
//   CurrentPanelId and History() treat them as if they had never been opened.
// - Back(): opens the id of the entry nearest the bottom of the history whose id differs
//   from the current one (the oldest such entry, not the one just below the top); nothing
//   when there is none.
// - Show() and Hide() run as routines of the manager and stop when their panel is destroyed.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/screens/i_panel.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace kelvane {

class UI : public engine::Component {
public:
    ENGINE_COMPONENT(UI)

    void Visit(engine::FieldVisitor& v) override;
    void Awake() override;

    /// The manager, or nullptr before the first one was created (or after it was destroyed).
    static UI* Instance();

    /// Opens the panel with this identifier (see the top of this file).
    void Open(int id);
    /// Goes back to the oldest entry of the history with another id than the current one.
    void Back();
    /// Id of the current panel (the top of the history); 0 when the history is empty.
    int CurrentPanelId() const;
    /// The ids of the history, oldest first, the current panel last.
    std::vector<int> History() const;

    /// Raised with the opened id after every opening (start-up and Back included).
    engine::Event<int> OnPanelChanged;

private:
    /// A panel held by handle: reads as nullptr once its component is destroyed or its
    /// object is on its way out.
    struct PanelRef {
        engine::Ref<engine::Component> component;
        IPanel* panel = nullptr;
        IPanel* Get() const;
    };
    static PanelRef MakeRef(IPanel* panel);

    void Init();
    void OpenPanel(int id);
    PanelRef InstantiatePanel(int id);
    static void SetPanelActive(IPanel& panel);
    engine::Routine HidePanel(PanelRef panel);
    void DropDestroyed();
    engine::Transform& PanelParent() const;

    // Authored.
    int _initPanelId = 0;
    std::vector<engine::Ref<engine::SceneObject>> _canvasPanels;
    std::vector<engine::TemplateRef<engine::SceneObject>> _templatePanels;

    // Runtime.
    engine::Ref<engine::Canvas> _canvas;
    std::vector<PanelRef> _stack;   // the history, oldest first
    std::vector<PanelRef> _panels;  // live panels known to the manager, in insertion order
};

}  // namespace kelvane
