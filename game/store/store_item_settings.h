#pragma once
// StoreItemSettings: an authored store item asset ({"kind": "StoreItemSettings", ...}).
// Fields: _id, _sprite (content path of the picture), _price, _isLocked, _canBeSell,
// _videoAdsCount. Read-only at run time.
#include <string>

#include "engine/content/asset.h"
#include "engine/content/field_visitor.h"
#include "engine/render/sprite.h"
#include "game/store/i_item.h"
#include "game/store/i_item_settings.h"

namespace kelvane {

class StoreItemSettings : public engine::Asset, public IItem, public IItemSettings {
public:
    /// Declares the six item fields in order.
    void Visit(engine::FieldVisitor& v);

    const std::string& Id() const override { return _id; }
    const engine::Sprite* Sprite() const override { return _sprite.Empty() ? nullptr : &_sprite; }
    int Price() const override { return _price; }
    bool IsLocked() const override { return _isLocked; }
    int VideoAdsCount() const override { return _videoAdsCount; }
    bool CanBeSell() const override { return _canBeSell; }

protected:
    std::string _id;
    engine::Sprite _sprite;
    int _price = 0;
    bool _isLocked = false;
    bool _canBeSell = false;
    int _videoAdsCount = 0;
};

}  // namespace kelvane
