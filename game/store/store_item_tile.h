#pragma once
// StoreItemTile: what the store's tile classes share: the authored views, the look built
// from the item and its saved state, selection, the highlight and the unlock's show.
//
// Views: `_itemImage` shows the item's picture, `_itemSelect` the selection frame,
// `_itemLocked` the lock of a coin item, `_itemLockedVideo` the lock of a video item,
// `_highLighted` the glow of the random unlock and `_unlockEffect` the effect of an unlock.
// Each is optional; a missing view is skipped.
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/store/i_item_settings.h"
#include "game/store/i_store_item.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace kelvane {

class StoreItemTile : public IStoreItem {
public:
    /// Declares the six views, then _settings.
    void Visit(engine::FieldVisitor& v) override;

    const IItemSettings* Settings() const override { return _settings.Get(); }
    const engine::AssetRef<IItemSettings>& SettingsRef() const override { return _settings; }
    void SetSettings(const engine::AssetRef<IItemSettings>& item) override { _settings = item; }
    engine::Event<const std::string&>& OnItemClicked() override { return _onItemClicked; }

    /// Shows the picture, hides the lock views and the highlight, shows the selection frame
    /// for the selected item, and the coin lock (no videos asked) or the video lock (videos
    /// asked) while the saved state is locked.
    void Init() override;
    bool IsLocked() const override;
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    void HighLight(float seconds) override;
    void OnClickedInvoke() override;

protected:
    /// Takes the price from the coins for a coin item; an item earned with rewarded
    /// videos was paid for with the videos and costs nothing more.
    void PayForUnlock() const;
    /// Saves the item as unlocked and writes it through at once.
    void SaveUnlocked() const;
    /// Hides the highlight and the lock views, plays the heavy haptic pattern when asked
    /// and vibration is on, shows the unlock effect and raises StoreEvents::OnItemUnlocked.
    void ShowUnlock(bool withHaptics);

private:
    engine::Routine HighLightFor(float seconds);

    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::RectTransform> _itemSelect;
    engine::Ref<engine::RectTransform> _itemLocked;
    engine::Ref<engine::RectTransform> _itemLockedVideo;
    engine::Ref<engine::SceneObject> _highLighted;
    engine::Ref<engine::SceneObject> _unlockEffect;
    engine::AssetRef<IItemSettings> _settings;
    engine::Event<const std::string&> _onItemClicked;
};

}  // namespace kelvane
