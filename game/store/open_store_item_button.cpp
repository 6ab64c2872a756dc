/*
 * Enabling the button, or a change in the coins held, leads to UpdateInfo, which asks the store
 * controller for the current page's locked items and redraws price and colours. A click takes the
 * payable tiles from Candidates and hands them to the SelectStoreItem routine, which ends in an
 * unlock and a selection. `_pendingRoutine` links the two: nonzero blocks further clicks, and
 * OnDisable uses it to stop the routine.
 */
#include "game/store/open_store_item_button.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/persistent_event.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/foundation/saves.h"
#include "game/store/i_item_settings.h"
#include "game/store/i_store_item.h"
#include "game/store/store_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(OpenStoreItemButton);
ENGINE_REGISTER_METHOD(OpenStoreItemButton, OnClick);

void OpenStoreItemButton::Visit(engine::FieldVisitor& v) {
    v.Field("_storeController", _storeController);
    v.Field("_textStars", _textStars);
    v.Field("_textOpen", _textOpen);
    v.Field("_starImage", _starImage);
    v.Field("_firstPause", _firstPause);
    v.Field("_decreasePauseStep", _decreasePauseStep);
    v.Field("_buttonFx", _buttonFx);
    v.Field("_inactiveColor", _inactiveColor);
}

void OpenStoreItemButton::OnEnable() {
    _pendingRoutine = 0;
    _softCurrency = &Saves::SoftCurrency();
    _coinsToken = _softCurrency->OnChanged.Subscribe([this](int coins) { UpdateButton(coins); });
    // Coins may have changed while nothing was subscribed, so the look is refreshed at once.
    UpdateInfo();
}

void OpenStoreItemButton::OnDisable() {
    // Non-null means subscribed, so a repeated call does not unsubscribe twice.
    if (_softCurrency) _softCurrency->OnChanged.Unsubscribe(_coinsToken);
    _softCurrency = nullptr;
    _coinsToken = 0;
    if (_pendingRoutine != 0) StopRoutine(_pendingRoutine);
    _pendingRoutine = 0;
}

void OpenStoreItemButton::UpdateButton(int) {
    UpdateInfo();
}

void OpenStoreItemButton::UpdateInfo() {
    const StoreController* store = _storeController.Get();
    const auto locked =
        store ? store->GetCurrentPageLockedItems() : std::vector<const IItemSettings*>{};
    if (locked.empty()) {
        Owner().SetActive(false);
        return;
    }
    const int price = locked.front()->Price();
    if (engine::Label* stars = _textStars.Get()) stars->SetText(std::to_string(price));
    const bool affordable = Saves::SoftCurrency().Value() >= price;
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(affordable);
    const engine::Color colour = affordable ? engine::Color::White() : _inactiveColor;
    if (engine::Label* stars = _textStars.Get()) stars->SetColor(colour);
    if (engine::Label* open = _textOpen.Get()) open->SetColor(colour);
    if (engine::Image* star = _starImage.Get()) star->SetColor(colour);
    if (engine::SceneObject* fx = _buttonFx.Get()) fx->SetActive(affordable);
}

// Tiles are matched to the page's locked items by id. With 100 coins, prices 80 and 100 pass and
// 120 does not. The result holds handles, so a tile destroyed during the animation reads empty.
std::vector<engine::Ref<IStoreItem>> OpenStoreItemButton::Candidates() const {
    std::vector<engine::Ref<IStoreItem>> out;
    const StoreController* store = _storeController.Get();
    if (!store) return out;
    const int coins = Saves::SoftCurrency().Value();
    const auto pageLocked = store->GetCurrentPageLockedItems();
    for (const auto& ref : store->StoreItems()) {
        IStoreItem* tile = ref.Get();
        const IItemSettings* item = tile ? tile->Settings() : nullptr;
        if (!item || !tile->IsLocked() || item->VideoAdsCount() > 0 || item->Price() > coins)
            continue;
        const bool onPage =
            std::any_of(pageLocked.begin(), pageLocked.end(),
                        [&](const IItemSettings* i) { return i->Id() == item->Id(); });
        if (onPage) out.emplace_back(tile);
    }
    return out;
}

void OpenStoreItemButton::OnClick() {
    auto candidates = Candidates();
    if (candidates.empty() || _pendingRoutine != 0) return;
    _pendingRoutine = StartRoutine(SelectStoreItem(std::move(candidates)));
}

engine::Routine OpenStoreItemButton::SelectStoreItem(std::vector<engine::Ref<IStoreItem>> items) {
    float pause = _firstPause;
    float step = _decreasePauseStep;
    // A uniformly random order: every candidate is as likely as any other to end last.
    for (std::size_t i = items.size(); i > 1; --i) {
        // Relies on Range leaving out its upper bound: for i = 3, j is 0, 1 or 2, within the part
        // not yet fixed.
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(items[i - 1], items[j]);
    }
    engine::Ref<IStoreItem> last;
    for (const auto& ref : items) {
        IStoreItem* tile = ref.Get();
        // A destroyed tile takes no time and cannot become the winner.
        if (!tile) continue;
        tile->HighLight(pause);
        last = ref;
        co_await engine::WaitSeconds(pause);
        // The step halves, so the total cut stays within twice the first step: with 0.5 and 0.1
        // the pause levels off near 0.3, however many tiles there are.
        pause -= step;
        step *= 0.5f;
    }
    if (IStoreItem* winner = last.Get()) {
        // Unlock comes first, because the click reaches the controller's SelectItem, which ignores
        // a locked tile.
        winner->Unlock();
        winner->OnClickedInvoke();
    }
    // Cleared before UpdateInfo, which may deactivate this object; OnDisable would otherwise try
    // to stop the routine it is called from.
    _pendingRoutine = 0;
    UpdateInfo();
}

}  // namespace kelvane
