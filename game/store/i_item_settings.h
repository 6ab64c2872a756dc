#pragma once
// IItemSettings: the authored description of one store item, as every store page holds it.
#include <string>

namespace engine {
class Sprite;
}

namespace kelvane {

class IItemSettings {
public:
    virtual ~IItemSettings() = default;
    /// Unique key of the item across the whole catalogue; prefixes its saved values, is
    /// the selected item's value in Saves::SelectedStoreItem and the store's selection id.
    virtual const std::string& Id() const = 0;
    /// Picture shown on the item's store tile and on a chest prize; nullptr when none.
    virtual const engine::Sprite* Sprite() const = 0;
    /// Coins that unlocking the item takes; also a skin's prize value in the chest room.
    virtual int Price() const = 0;
    /// Authored initial lock state; seeds the saved lock state the first time the item is
    /// seen. The store's can-afford tests read this flag, not the saved state.
    virtual bool IsLocked() const = 0;
    /// Watched rewarded videos that unlock the item; above 0 makes it a video item, which
    /// always starts locked in the saved state.
    virtual int VideoAdsCount() const = 0;
    /// Whether coins can unlock the item.
    virtual bool CanBeSell() const = 0;

    /// A coin item: coins can unlock it and no videos are asked for it.
    bool IsCoinItem() const { return CanBeSell() && VideoAdsCount() < 1; }
};

}  // namespace kelvane
