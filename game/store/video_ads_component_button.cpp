/*
 * Runs the rewarded-video way of unlocking an item: a click asks for a video, and the reward
 * callback adds one to the item's saved count until the asked number is reached. While the button
 * exists the reward goes through Success, which also refreshes the label and runs the tile's
 * unlock; otherwise only the saved state is changed. Both ways raise OnRewardedComplete after the
 * credit.
 */
#include "game/store/video_ads_component_button.h"

#include <string>

#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/foundation/saves.h"
#include "game/store/i_item_settings.h"
#include "game/store/store_events.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(VideoAdsComponentButton);
ENGINE_REGISTER_METHOD(VideoAdsComponentButton, OnClicked);

namespace {

// Counts one watched video of the item and writes it through; true when it unlocked the item.
bool CreditVideo(const IItemSettings& item) {
    StoreItemPrefs prefs = Saves::StoreItem(item);
    const int count = prefs.GetVideoCount() + 1;
    prefs.SetVideoCount(count);
    // With 3 videos asked, counts of 1 and 2 leave the item locked and 3 unlocks it.
    const bool unlocked = count >= item.VideoAdsCount();
    if (unlocked) prefs.SetIsLocked(false);
    engine::PrefsStore::Flush();
    return unlocked;
}

}  // namespace

void VideoAdsComponentButton::Visit(engine::FieldVisitor& v) {
    v.Field("_storeItemComponent", _storeItemComponent);
    v.Field("_videoCount", _videoCount);
}

void VideoAdsComponentButton::OnEnable() {
    RefreshCount();
}

void VideoAdsComponentButton::RefreshCount() {
    engine::Label* label = _videoCount.Get();
    const IStoreItem* tile = _storeItemComponent.Get();
    const IItemSettings* item = tile ? tile->Settings() : nullptr;
    if (!label || !item) return;
    label->SetText(std::to_string(Saves::StoreItem(*item).GetVideoCount()) + "/" +
                   std::to_string(item->VideoAdsCount()));
}

void VideoAdsComponentButton::OnClicked() {
    // Raised before the availability check, so listeners hear of the request even when no video
    // can be shown.
    StoreEvents::OnShowRewarded.Raise();
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Warning("Rewarded video not available");
        return;
    }
    const IStoreItem* tile = _storeItemComponent.Get();
    if (!tile || !tile->Settings()) return;
    // The item by its asset, so the reward still counts when this button is gone.
    engine::AssetRef<IItemSettings> itemRef = tile->SettingsRef();
    // The reward may arrive after the button is destroyed, so the callback holds a reference it
    // can test instead of a bare `this`.
    engine::Ref<VideoAdsComponentButton> self(this);
    ads->ShowRewardedVideo([self, itemRef] {
        if (VideoAdsComponentButton* button = self.Get()) {
            button->Success();
            return;
        }
        if (const IItemSettings* owned = itemRef.Get()) CreditVideo(*owned);
        StoreEvents::OnRewardedComplete.Raise();
    });
}

void VideoAdsComponentButton::Success() {
    IStoreItem* tile = _storeItemComponent.Get();
    const IItemSettings* item = tile ? tile->Settings() : nullptr;
    if (item) {
        const bool unlocked = CreditVideo(*item);
        RefreshCount();
        // The item is already saved as unlocked here; Unlock adds the tile's visible part, and
        // PayForUnlock takes no coins from an item that asks for videos.
        if (unlocked) tile->Unlock();
    }
    StoreEvents::OnRewardedComplete.Raise();
}

}  // namespace kelvane
