#pragma once
// ChestItem: the base of simple chests: an id, a prize value and picture, a closed flag,
// and a touch event. Hide() and Show() do nothing here; Unlock() only opens the chest.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/sprite.h"
#include "game/chest/i_chest_item.h"

namespace kelvane {

class ChestItem : public engine::Component, public IChestItem {
public:
    /// Declares _id, _cost, _sprite (content path of the picture) and _locked.
    void Visit(engine::FieldVisitor& v) override;

    /// The authored id.
    const std::string& ID() const { return _id; }

    engine::SceneObject& ChestObject() override { return Owner(); }
    engine::EventToken AddOnClicked(ClickedCallback callback) override;
    void RemoveOnClicked(engine::EventToken token) override;
    const engine::Sprite* Sprite() const override;
    int Cost() const override { return _cost; }
    bool IsLocked() const override { return _locked; }
    void Hide() override {}
    void Show() override {}
    bool IsAvailable() const override = 0;
    /// Opens the chest.
    void Unlock() override { _locked = false; }

    /// Raises OnClicked with this chest; bound to the chest's own button.
    void Clicked();

protected:
    std::string _id;
    int _cost = 0;
    engine::Sprite _sprite;
    bool _locked = true;

private:
    engine::Event<IChestItem&> _onClicked;
};

}  // namespace kelvane
