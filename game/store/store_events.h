#pragma once
// StoreEvents: the store's notification points; cleared by engine::Statics::ResetAll().
#include "engine/core/statics.h"

namespace kelvane {

class StoreEvents {
public:
    /// An item tile shows its unlock.
    static inline engine::StaticEvent<> OnItemUnlocked;
    /// The store's current page index changed.
    static inline engine::StaticEvent<> OnChangePageIndex;
    /// A store button asks for a rewarded video.
    static inline engine::StaticEvent<> OnShowRewarded;
    /// A store video's reward has been granted.
    static inline engine::StaticEvent<> OnRewardedComplete;
};

}  // namespace kelvane
