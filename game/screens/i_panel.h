#pragma once
// IPanel: what the panel manager needs of a screen. Implemented by a component on the
// panel's scene object; the manager finds it there with GetComponent<IPanel>().
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class IDestroyable;

class IPanel {
public:
    virtual ~IPanel() = default;
    /// The panel's identifier (an EPanelType, or another int enumeration's value).
    virtual int Id() const = 0;
    /// A routine that shows the panel; the manager activates the object before starting it.
    virtual engine::Routine Show() = 0;
    /// A routine that hides the panel; the manager waits for its end.
    virtual engine::Routine Hide() = 0;
    /// The scene object the panel lives on.
    virtual engine::SceneObject& PanelObject() = 0;
    /// The destroyable part of the panel (an IDestroyable on the same object), or nullptr.
    virtual IDestroyable* AsDestroyable() = 0;
};

}  // namespace kelvane
