#pragma once
// IChestItem: one chest of the chest room. The room lays out copies of chest templates,
// reveals them, opens the one the player touches and reads their prizes.
#include <functional>

#include "engine/core/event.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

namespace kelvane {

class IChestItem {
public:
    /// A listener of the chest's touches; gets the chest touched.
    using ClickedCallback = std::function<void(IChestItem&)>;

    virtual ~IChestItem() = default;

    /// The scene object the chest lives on (the room moves it and destroys it).
    virtual engine::SceneObject& ChestObject() = 0;
    /// Adds a listener of OnClicked, raised when the player touches the chest.
    virtual engine::EventToken AddOnClicked(ClickedCallback callback) = 0;
    /// Removes the listener with this token; unknown tokens are ignored.
    virtual void RemoveOnClicked(engine::EventToken token) = 0;
    /// Picture of the prize (shown as the room's best prize); nullptr when none.
    virtual const engine::Sprite* Sprite() const = 0;
    /// Opens the chest and grants its prize.
    virtual void Unlock() = 0;
    /// Whether this template may be placed in the room now.
    virtual bool IsAvailable() const = 0;
    /// Value of the prize; the highest marks the room's best prize.
    virtual int Cost() const = 0;
    /// True while the chest is closed.
    virtual bool IsLocked() const = 0;
    /// Hides the chest (chests are hidden when laid out).
    virtual void Hide() = 0;
    /// Reveals the chest.
    virtual void Show() = 0;
};

}  // namespace kelvane
