/*
 * Draws a store tile from its authored item and the saved state, and supplies the steps that the
 * derived Unlock methods are built from. Lock and selection are not cached in the tile: IsLocked
 * and IsSelected read Saves on every call, so Init shows what was last saved. After an unlock,
 * ShowUnlock updates the views directly, without another Init.
 */
#include "game/store/store_item_tile.h"

#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/saves.h"
#include "game/store/store_events.h"

namespace kelvane {

namespace {

void Show(engine::SceneObject* o, bool shown) {
    // Calls SetActive only on a real change, so an object already in the wanted state is left
    // alone.
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void Show(const engine::Ref<engine::RectTransform>& view, bool shown) {
    if (engine::RectTransform* r = view.Get()) Show(&r->Owner(), shown);
}

}  // namespace

void StoreItemTile::Visit(engine::FieldVisitor& v) {
    v.Field("_itemImage", _itemImage);
    v.Field("_itemSelect", _itemSelect);
    v.Field("_itemLocked", _itemLocked);
    v.Field("_itemLockedVideo", _itemLockedVideo);
    v.Field("_highLighted", _highLighted);
    v.Field("_unlockEffect", _unlockEffect);
    v.Field("_settings", _settings);
}

void StoreItemTile::Init() {
    const IItemSettings* item = Settings();
    if (engine::Image* image = _itemImage.Get()) {
        const engine::Sprite* sprite = item ? item->Sprite() : nullptr;
        image->SetSprite(sprite ? sprite->Path() : std::string());
    }
    Show(_itemLocked, false);
    Show(_itemLockedVideo, false);
    Show(_highLighted.Get(), false);
    Show(_itemSelect, IsSelected());
    // The item check is needed besides IsLocked(), which also answers true for a tile without an
    // item; the next step reads the item's video count.
    if (item && IsLocked()) {
        if (item->VideoAdsCount() <= 0)
            Show(_itemLocked, true);
        else
            Show(_itemLockedVideo, true);
    }
}

bool StoreItemTile::IsLocked() const {
    const IItemSettings* item = Settings();
    return !item || Saves::StoreItem(*item).IsLocked();
}

bool StoreItemTile::IsSelected() const {
    const IItemSettings* item = Settings();
    return item && item->Id() == Saves::SelectedStoreItem().Value();
}

void StoreItemTile::Select() {
    if (const IItemSettings* item = Settings()) Saves::SelectedStoreItem().SetValue(item->Id());
    Show(_itemSelect, true);
}

void StoreItemTile::Deselect() {
    // The saved selection stays as it is; it changes when a tile's Select writes its own id over
    // it.
    Show(_itemSelect, false);
}

void StoreItemTile::HighLight(float seconds) {
    StartRoutine(HighLightFor(seconds));
}

engine::Routine StoreItemTile::HighLightFor(float seconds) {
    Show(_highLighted.Get(), true);
    co_await engine::WaitSeconds(seconds);
    // The reference is resolved again after the wait, so no object pointer is held across the
    // suspension.
    Show(_highLighted.Get(), false);
}

void StoreItemTile::OnClickedInvoke() {
    const IItemSettings* item = Settings();
    // A copy: a listener may rebuild the store and this tile's item with it.
    const std::string id = item ? item->Id() : std::string();
    _onItemClicked.Raise(id);
}

void StoreItemTile::PayForUnlock() const {
    const IItemSettings* item = Settings();
    // One asked video is enough to make the item free of coins here, even when it also has a
    // price.
    if (!item || item->VideoAdsCount() > 0) return;
    PrefsInt& coins = Saves::SoftCurrency();
    coins.SetValue(coins.Value() - item->Price());
}

void StoreItemTile::SaveUnlocked() const {
    const IItemSettings* item = Settings();
    if (!item) return;
    Saves::StoreItem(*item).SetIsLocked(false);
    // The unlock is written before the coins change, so no crash keeps the coins taken and
    // the item locked.
    engine::PrefsStore::Flush();
}

void StoreItemTile::ShowUnlock(bool withHaptics) {
    Show(_highLighted.Get(), false);
    Show(_itemLocked, false);
    Show(_itemLockedVideo, false);
    if (withHaptics && Saves::VibrationSetting().Value() > 0)
        engine::Haptics::Play(engine::EHapticPattern::HeavyImpact);
    Show(_unlockEffect.Get(), true);
    // Raised last, so listeners find the locks already hidden; the Unlock overrides also save and
    // pay before they call this method.
    StoreEvents::OnItemUnlocked.Raise();
}

}  // namespace kelvane
