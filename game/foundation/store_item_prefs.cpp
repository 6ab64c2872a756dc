/*
 * Seeds an item's entries once, then reads and writes them directly in the store without caching.
 */
#include "game/foundation/store_item_prefs.h"

#include "engine/platform/prefs_store.h"
#include "game/store/i_item_settings.h"

namespace kelvane {

using engine::PrefsStore;

StoreItemPrefs::StoreItemPrefs(const IItemSettings& settings) : _key(settings.Id()) {
    // The marker alone decides this; the other two entries are not checked.
    if (PrefsStore::HasKey(_key)) return;
    PrefsStore::SetInt(_key, 1);
    PrefsStore::SetInt(_key + LockedKey, settings.IsLocked() ? 1 : 0);
    PrefsStore::SetInt(_key + VideoCountKey, 0);
    // An item authored as unlocked with VideoAdsCount() 3 gets 0 above, then 1 here.
    if (settings.VideoAdsCount() >= 1 && !settings.IsLocked()) {
        PrefsStore::SetInt(_key + LockedKey, 1);
    }
    PrefsStore::Flush();
}

bool StoreItemPrefs::IsLocked() const {
    // An absent entry reads as 0, hence unlocked.
    return PrefsStore::GetInt(_key + LockedKey, 0) == 1;
}

void StoreItemPrefs::SetIsLocked(bool locked) {
    PrefsStore::SetInt(_key + LockedKey, locked ? 1 : 0);
}

int StoreItemPrefs::GetVideoCount() const {
    return PrefsStore::GetInt(_key + VideoCountKey, 0);
}

void StoreItemPrefs::SetVideoCount(int value) {
    PrefsStore::SetInt(_key + VideoCountKey, value);
}

}  // namespace kelvane
