#pragma once
// DestroyablePanelExample: an example panel that the manager destroys each time it is
// hidden and creates anew from its template at the next opening.
#include "game/screens/i_destroyable.h"
#include "game/screens/ui_example/panel_example.h"

namespace kelvane::UIExample {

/// As PanelExample, and destroyable.
class DestroyablePanelExample : public PanelExample, public IDestroyable {
public:
    ENGINE_COMPONENT_AS("UIExample.DestroyablePanelExample")

    /// Nothing to release: the manager then destroys the panel's object.
    void Destroy() override {}
};

}  // namespace kelvane::UIExample
