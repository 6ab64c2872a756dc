/*
 * Turns the authored page catalogue into live pages and tiles, and takes them down again.
 * Initialize builds the pages in catalogue order, so one index serves the catalogue, the page
 * copies and the scroller alike. From then on two events drive it: a tile's click goes to
 * SelectItem, and the scroller's index change goes to UpdatePageIndex. The item queries read the
 * catalogue at the scroller's current index, while GetCurrentPageItems also maps the items back to
 * tiles. Close must run before the next Initialize.
 */
#include "game/store/store_controller.h"

#include <algorithm>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/saves.h"
#include "game/store/i_item_settings.h"
#include "game/store/store_page_settings.h"
#include "game/store/store_scroll_snap.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StoreController);

namespace {

std::vector<const IItemSettings*> LockedCoinItemsOf(const StorePage& page) {
    std::vector<const IItemSettings*> out;
    for (IItemSettings* item : page.LockedCoinItems()) out.push_back(item);
    return out;
}

// A page whose template is missing still takes its place in the strip, so page indices
// keep matching the catalogue.
engine::SceneObject* BlankPage(engine::Transform& parent) {
    engine::SceneObject* page = engine::SceneObject::Create("Page", &parent);
    page->AddComponent<engine::RectTransform>();
    page->AddComponent<engine::LayoutElement>();
    return page;
}

}  // namespace

void StoreController::Visit(engine::FieldVisitor& v) {
    v.Field("_storePageSettings", _storePageSettings);
    v.Field("_storeItemComponent", _storeItemComponent);
    v.Field("_content", _content);
    v.Field("_storeScrollSnap", _storeScrollSnap);
    v.Field("_storePageViewElements", _storePageViewElements);
}

void StoreController::OnEnable() {
    Initialize();
}

void StoreController::OnDisable() {
    Close();
}

const StorePageSettings* StoreController::StorePageSettings() const {
    return _storePageSettings.Get();
}

void StoreController::Initialize() {
    // These calls only drop handles; they neither destroy pages nor unsubscribe, so the previous
    // opening must already have gone through Close.
    _pages.clear();
    _storeItems.clear();
    _tileListeners.clear();
    // The type needs its namespace here, because the member function of the same name hides it
    // inside the class.
    const kelvane::StorePageSettings* settings = StorePageSettings();
    engine::RectTransform* content = _content.Get();
    if (!settings || !content) {
        engine::Log::Error("StoreController on \"" + Name() + "\": " +
                           (settings ? "no content area for the pages" : "no store pages"));
        return;
    }
    const auto& storePages = settings->StorePages();
    const int pageCount = static_cast<int>(storePages.size());
    // The content is made as wide as all columns together: 4 pages with cells 300 wide give 1200.
    if (auto* grid = content->Owner().GetComponent<engine::GridLayoutGroup>()) {
        grid->SetConstraintCount(pageCount);
        content->SetSizeWithCurrentAnchors(engine::EAxis::Horizontal,
                                           grid->CellSize().x * static_cast<float>(pageCount));
    }
    if (engine::RectTransform* parent = content->ParentRect())
        content->SetSizeWithCurrentAnchors(engine::EAxis::Vertical, parent->Size().y);

    // Without a tile template the error is logged once and the pages are still built, only empty,
    // so paging and decorations keep working.
    IStoreItem* tileTemplate = _storeItemComponent.Get();
    if (!tileTemplate)
        engine::Log::Error("StoreController on \"" + Name() + "\": no tile template \"" +
                           _storeItemComponent.path + "\" with a store tile on its root");
    for (int p = 0; p < pageCount; ++p) {
        const StorePage& page = storePages[static_cast<std::size_t>(p)];
        engine::SceneObject* copy = nullptr;
        if (engine::SceneObject* prototype = page.Page().Prototype()) {
            copy = engine::Instantiate(prototype, &content->GetTransform());
        } else {
            engine::Log::Error("StoreController on \"" + Name() + "\": store page " +
                               std::to_string(p) + " has no page template");
            copy = BlankPage(content->GetTransform());
        }
        for (const auto& itemRef : page.Items()) {
            if (!tileTemplate) break;
            IStoreItem* tile = engine::Instantiate(tileTemplate, &copy->GetTransform());
            if (!tile) continue;
            // Settings go in before Init, which builds the look from them.
            tile->SetSettings(itemRef);
            const engine::EventToken token =
                tile->OnItemClicked().Subscribe([this](const std::string& id) { SelectItem(id); });
            // The token is stored beside its tile because unsubscribing needs both.
            _tileListeners.push_back({tile, token});
            tile->Init();
            _storeItems.emplace_back(tile);
        }
        _pages.emplace_back(copy->GetComponent<engine::RectTransform>());
    }

    if (StoreScrollSnap* scroll = _storeScrollSnap.Get()) {
        // Init runs once the pages exist. The subscription follows it, so an index change raised
        // during Init would not arrive here; the direct UpdatePageIndex call below covers the
        // starting page.
        scroll->Init();
        _indexToken =
            scroll->OnChangeIndex.Subscribe([this](int index) { UpdatePageIndex(index); });
        // Remembers which scroller the token belongs to, so Close does not depend on
        // `_storeScrollSnap` still naming the same one.
        _subscribedTo = scroll;
        UpdatePageIndex(scroll->CurrentIndex());
    } else {
        UpdatePageIndex(0);
    }
}

// Also works after Initialize returned early: there is no subscription or page then, and only the
// decorations are hidden.
void StoreController::Close() {
    if (StoreScrollSnap* scroll = _subscribedTo.Get())
        scroll->OnChangeIndex.Unsubscribe(_indexToken);
    _subscribedTo.Reset();
    _indexToken = 0;
    DestroyStoreItems();
    DisableAllViewObjects();
}

// Listeners are removed while the tiles still exist; the tiles then go with their parent pages.
// `_pages` and `_storeItems` keep their handles, which read empty until the next Initialize clears
// them.
void StoreController::DestroyStoreItems() {
    for (const TileListener& l : _tileListeners)
        if (IStoreItem* tile = l.tile.Get()) tile->OnItemClicked().Unsubscribe(l.token);
    _tileListeners.clear();
    for (const auto& page : _pages)
        if (engine::RectTransform* p = page.Get()) engine::SceneObject::Destroy(&p->Owner());
}

void StoreController::DisableAllViewObjects() {
    for (const StorePageViewElements& group : _storePageViewElements)
        for (const auto& ref : group.SceneObjects())
            if (engine::SceneObject* o = ref.Get(); o && o->ActiveSelf()) o->SetActive(false);
}

void StoreController::UpdatePageIndex(int index) {
    // Everything is hidden before anything is shown, so an object listed in two groups ends up
    // visible if either matches. An object that stays on is still switched off and on again.
    DisableAllViewObjects();
    const kelvane::StorePageSettings* settings = StorePageSettings();
    if (!settings || settings->StorePages().empty()) return;
    const auto& pages = settings->StorePages();
    // With 3 pages, index 5 becomes 2 and -1 becomes 0. The empty catalogue has to return earlier,
    // as the upper bound would be -1.
    index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    const std::string& type = pages[static_cast<std::size_t>(index)].PageType();
    for (const StorePageViewElements& group : _storePageViewElements) {
        // No break after a match: several groups may share a page type, and each of them is shown.
        if (group.PageType() != type) continue;
        for (const auto& ref : group.SceneObjects())
            if (engine::SceneObject* o = ref.Get()) o->SetActive(true);
    }
}

// Handles a tile's click, and also the one the coin button raises after an unlock. The first tile
// with the id wins, and both early returns leave the present selection untouched.
void StoreController::SelectItem(const std::string& id) {
    IStoreItem* found = nullptr;
    for (const auto& ref : _storeItems) {
        IStoreItem* tile = ref.Get();
        if (tile && tile->Settings() && tile->Settings()->Id() == id) {
            found = tile;
            break;
        }
    }
    if (!found) {
        engine::Log::Error("Selected hole is empty");
        return;
    }
    if (found->IsLocked()) return;
    // The old tile must be deselected before Select. IsSelected compares with the saved selection,
    // so once Select has replaced it the old tile would no longer report itself and would keep its
    // frame.
    for (const auto& ref : _storeItems)
        if (IStoreItem* tile = ref.Get(); tile && tile->IsSelected()) tile->Deselect();
    found->Select();
}

// Without a scroller the store stays on page 0, the same page Initialize shows decorations for in
// that case.
int StoreController::CurrentIndex() const {
    const StoreScrollSnap* scroll = _storeScrollSnap.Get();
    return scroll ? scroll->CurrentIndex() : 0;
}

std::vector<const IItemSettings*> StoreController::GetLockedStoreItems() const {
    std::vector<const IItemSettings*> out;
    if (const kelvane::StorePageSettings* settings = StorePageSettings())
        for (const StorePage& page : settings->StorePages())
            for (const IItemSettings* item : LockedCoinItemsOf(page)) out.push_back(item);
    return out;
}

std::vector<const IItemSettings*> StoreController::GetCurrentPageLockedItems() const {
    const kelvane::StorePageSettings* settings = StorePageSettings();
    const int index = CurrentIndex();
    // Unlike UpdatePageIndex, an index outside the catalogue is not clamped here but gives an
    // empty list, which makes the coin button switch itself off.
    if (!settings || index < 0 || index >= static_cast<int>(settings->StorePages().size()))
        return {};
    return LockedCoinItemsOf(settings->StorePages()[static_cast<std::size_t>(index)]);
}

std::vector<IStoreItem*> StoreController::GetCurrentPageItems() const {
    std::vector<IStoreItem*> out;
    const kelvane::StorePageSettings* settings = StorePageSettings();
    const int index = CurrentIndex();
    if (!settings || index < 0 || index >= static_cast<int>(settings->StorePages().size()))
        return out;
    // Tiles sit in one flat list without page numbers, so they are picked by item id; an item
    // listed on two pages would bring both of its tiles.
    std::vector<std::string> ids;
    for (const auto& ref : settings->StorePages()[static_cast<std::size_t>(index)].Items())
        if (const IItemSettings* item = ref.Get()) ids.push_back(item->Id());
    for (const auto& ref : _storeItems) {
        IStoreItem* tile = ref.Get();
        if (tile && tile->Settings() &&
            std::find(ids.begin(), ids.end(), tile->Settings()->Id()) != ids.end())
            out.push_back(tile);
    }
    return out;
}

// Looks at the whole catalogue, not just the page in view. With 100 coins a price of 100 counts
// and 101 does not.
bool StoreController::IsStoreObjectCanBuy() const {
    const int coins = Saves::SoftCurrency().Value();
    const auto items = GetLockedStoreItems();
    return std::any_of(items.begin(), items.end(), [coins](const IItemSettings* i) {
        return i->IsLocked() && i->Price() <= coins;
    });
}

}  // namespace kelvane
