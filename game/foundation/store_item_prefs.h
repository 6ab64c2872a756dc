#pragma once
// StoreItemPrefs: the saved lock state and watched-video count of one store item, kept in
// the preferences store under keys made from the item's id X: X (1, marks that the item's
// entries exist), X + "Locked" (1 locked, 0 unlocked) and X + "VideoAdsCount".
#include <string>

namespace kelvane {

class IItemSettings;

class StoreItemPrefs {
public:
    /// Seeds the item's entries the first time the id is seen, then flushes: the marker,
    /// the authored lock state (an item earned by videos always starts locked) and a video
    /// count of 0. An id seen before keeps its stored entries whatever the settings say.
    explicit StoreItemPrefs(const IItemSettings& settings);

    /// True only when the stored lock entry is exactly 1.
    bool IsLocked() const;
    /// Writes 1 or 0; not flushed (the next flush of the store or shutdown writes it).
    void SetIsLocked(bool locked);
    /// Rewarded videos watched towards the item (0 when absent).
    int GetVideoCount() const;
    /// Writes the count; not flushed.
    void SetVideoCount(int value);

private:
    static constexpr const char* LockedKey = "Locked";
    static constexpr const char* VideoCountKey = "VideoAdsCount";
    std::string _key;
};

}  // namespace kelvane
