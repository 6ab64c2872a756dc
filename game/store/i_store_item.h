#pragma once
// IStoreItem: a tile of the store that shows one item. The store controller builds tiles
// from a template of any component class that implements this, so the interface is an
// abstract component: templates, handles (Ref<IStoreItem>) and GetComponent find it.
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kelvane {

class IItemSettings;

class IStoreItem : public engine::Component {
public:
    /// The tile's item; nullptr before the store set it (or when its asset is missing).
    virtual const IItemSettings* Settings() const = 0;
    /// The tile's item by its asset path (empty before the store set it).
    virtual const engine::AssetRef<IItemSettings>& SettingsRef() const = 0;
    /// Sets the tile's item; the store does it once, before Init().
    virtual void SetSettings(const engine::AssetRef<IItemSettings>& item) = 0;
    /// Raised with the item's id when the tile is touched (or OnClickedInvoke() is called).
    virtual engine::Event<const std::string&>& OnItemClicked() = 0;

    /// Builds the tile's look from the item and its saved state.
    virtual void Init() = 0;
    /// The item's saved lock state (true for a tile without an item).
    virtual bool IsLocked() const = 0;
    /// True when the item is the selected skin (Saves::SelectedStoreItem()).
    virtual bool IsSelected() const = 0;
    /// Makes the item the selected skin and shows the selection frame.
    virtual void Select() = 0;
    /// Hides the selection frame.
    virtual void Deselect() = 0;
    /// Shows the highlight for the seconds (game time), then hides it.
    virtual void HighLight(float seconds) = 0;
    /// Pays for the item (coin items only) and unlocks it, showing the unlock.
    virtual void Unlock() = 0;
    /// Raises OnItemClicked with the item's id.
    virtual void OnClickedInvoke() = 0;
};

}  // namespace kelvane
