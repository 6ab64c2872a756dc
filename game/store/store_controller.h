#pragma once
// StoreController: the store panel's builder and its selection.
//
// - When enabled (the store opens): one copy of each store page's template under
//   `_content`, filled with one copy of the tile template `_storeItemComponent` per item
//   (its item set, listened to, Init() called); the content's grid gets one column per
//   page; then the scroller is initialised and the current page's decorations shown.
// - When disabled (the store closes): stops listening, destroys the page copies with their
//   tiles and hides every decoration.
// - A touch on a tile selects its skin unless the item is locked; an unknown id logs
//   "Selected hole is empty" and changes nothing.
// - Page decorations: the objects of every `_storePageViewElements` group whose page type
//   is the current page's (exact comparison) are shown, all others hidden.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/store/i_store_item.h"
#include "game/store/store_page_view_elements.h"

namespace engine {
class RectTransform;
}

namespace kelvane {

class IItemSettings;
class StorePageSettings;
class StoreScrollSnap;

class StoreController : public engine::Component {
public:
    ENGINE_COMPONENT(StoreController)

    /// Declares _storePageSettings, _storeItemComponent, _content, _storeScrollSnap and
    /// _storePageViewElements.
    void Visit(engine::FieldVisitor& v) override;
    /// Builds the store (Initialize).
    void OnEnable() override;
    /// Takes the store down (Close).
    void OnDisable() override;

    /// Builds the pages and their tiles, starts the scroller and shows the decorations.
    void Initialize();
    /// Stops following the scroller, destroys the pages and hides every decoration.
    void Close();

    /// The tiles of this opening, in page order and then item order (destroyed ones read empty).
    const std::vector<engine::Ref<IStoreItem>>& StoreItems() const { return _storeItems; }
    /// The page copies of this opening, in page order.
    const std::vector<engine::Ref<engine::RectTransform>>& Pages() const { return _pages; }
    /// The catalogue's pages; nullptr when unset or missing.
    const kelvane::StorePageSettings* StorePageSettings() const;

    /// True when some locked coin item is authored locked and costs no more than the coins held.
    bool IsStoreObjectCanBuy() const;
    /// The locked coin items of every page, in page and item order.
    std::vector<const IItemSettings*> GetLockedStoreItems() const;
    /// The locked coin items of the current page, in item order.
    std::vector<const IItemSettings*> GetCurrentPageLockedItems() const;
    /// The tiles whose item is on the current page, in tile order.
    std::vector<IStoreItem*> GetCurrentPageItems() const;

    /// Selects the tile's skin: ignored for a locked item; logs for an unknown id.
    void SelectItem(const std::string& id);
    /// Shows the decorations of the page at the index (clamped to the pages).
    void UpdatePageIndex(int index);

private:
    void DestroyStoreItems();
    void DisableAllViewObjects();
    int CurrentIndex() const;

    // Authored.
    engine::AssetRef<kelvane::StorePageSettings> _storePageSettings;
    engine::TemplateRef<IStoreItem> _storeItemComponent;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<StoreScrollSnap> _storeScrollSnap;
    std::vector<StorePageViewElements> _storePageViewElements;

    // Runtime.
    struct TileListener {
        engine::Ref<IStoreItem> tile;
        engine::EventToken token = 0;
    };
    std::vector<engine::Ref<IStoreItem>> _storeItems;
    std::vector<engine::Ref<engine::RectTransform>> _pages;
    std::vector<TileListener> _tileListeners;
    engine::Ref<StoreScrollSnap> _subscribedTo;
    engine::EventToken _indexToken = 0;
};

}  // namespace kelvane
