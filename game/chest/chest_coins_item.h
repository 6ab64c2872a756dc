#pragma once
// ChestCoinsItem: a chest holding coins. Opening it adds `_cost` coins to the balance at
// once, plays the "open" trigger and, with vibration on, the success pattern 0.3 s later.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/chest/i_chest_item.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine

namespace kelvane {

class ChestCoinsItem : public engine::Component, public IChestItem {
public:
    ENGINE_COMPONENT(ChestCoinsItem)

    /// Declares _cost, _sprite (content path of the picture), _animator and _text.
    void Visit(engine::FieldVisitor& v) override;

    engine::SceneObject& ChestObject() override { return Owner(); }
    engine::EventToken AddOnClicked(ClickedCallback callback) override;
    void RemoveOnClicked(engine::EventToken token) override;
    const engine::Sprite* Sprite() const override;
    /// Grants the coins (see the top of this file).
    void Unlock() override;
    /// Always true.
    bool IsAvailable() const override { return true; }
    /// The coins the chest holds.
    int Cost() const override { return _cost; }
    bool IsLocked() const override { return _isLocked; }
    /// Deactivates the chest's object.
    void Hide() override;
    /// Shows the coins in the label, activates the object and fires the trigger "begin".
    void Show() override;

    /// Raises OnClicked with this chest; bound to the chest's own button.
    void Clicked();

private:
    int _cost = 0;
    engine::Sprite _sprite;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Label> _text;

    engine::Event<IChestItem&> _onClicked;
    bool _isLocked = true;
};

}  // namespace kelvane
