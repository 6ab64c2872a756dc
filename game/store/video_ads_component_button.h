#pragma once
// VideoAdsComponentButton: the button on a video tile. Each rewarded video watched to its
// reward counts towards the item; the video that reaches the item's VideoAdsCount unlocks
// it through the tile. `_videoCount` shows the progress as "watched/needed" ("1/3").
//
// The reward is credited to the item's saved count (and written through) even when the
// tile is gone by the time the video closes, so a watched video is never lost.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/store/i_store_item.h"

namespace engine {
class Label;
}

namespace kelvane {

class IItemSettings;

class VideoAdsComponentButton : public engine::Component {
public:
    ENGINE_COMPONENT(VideoAdsComponentButton)

    /// Declares _storeItemComponent and _videoCount.
    void Visit(engine::FieldVisitor& v) override;
    /// Shows the progress.
    void OnEnable() override;

    /// Raises StoreEvents::OnShowRewarded and asks the ad service for a rewarded video
    /// whose reward calls Success().
    void OnClicked();
    /// One more video watched: counts it, refreshes the progress, unlocks the item on the
    /// video that reaches its count, then raises StoreEvents::OnRewardedComplete.
    void Success();
    /// Writes the saved progress into `_videoCount`.
    void RefreshCount();

private:
    engine::Ref<IStoreItem> _storeItemComponent;
    engine::Ref<engine::Label> _videoCount;
};

}  // namespace kelvane
