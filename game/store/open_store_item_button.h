#pragma once
// OpenStoreItemButton: the store's coin button. It shows the price of the current page's
// first locked coin item and, when clicked, highlights the affordable locked coin tiles of
// the page one after another in a random order, each a little shorter, and unlocks the
// last one highlighted.
//
// - While enabled it follows the coins: affordable makes it interactable, draws the
//   price, caption and coin icon white and shows `_buttonFx`; otherwise it is not
//   interactable, they take `_inactiveColor` and the effect hides. With no locked coin
//   item on the current page it deactivates its own object (the store's page decorations
//   switch it on again).
// - Highlight times start at `_firstPause` seconds and shrink by `_decreasePauseStep`,
//   then by half as much each time (0.5, 0.4, 0.35, 0.325 ... with the defaults).
// - Clicks during the animation are ignored. Disabling the button stops the animation
//   before the unlock: nothing is paid.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace kelvane {

class IStoreItem;
class PrefsInt;
class StoreController;

class OpenStoreItemButton : public engine::Component {
public:
    ENGINE_COMPONENT(OpenStoreItemButton)

    /// Declares _storeController, _textStars, _textOpen, _starImage, _firstPause,
    /// _decreasePauseStep, _buttonFx and _inactiveColor.
    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the random unlock among the current page's affordable locked coin tiles;
    /// nothing when there is none or an unlock is already running.
    void OnClick();
    /// Shows the current page's next price and whether the coins held reach it.
    void UpdateInfo();
    /// True while the unlock animation runs.
    bool IsAnimating() const { return _pendingRoutine != 0; }

    /// Highlight time of the first tile, seconds (default 0.5).
    float FirstPause() const { return _firstPause; }
    /// First reduction of the highlight time, seconds (default 0.1).
    float DecreasePauseStep() const { return _decreasePauseStep; }

private:
    void UpdateButton(int coins);
    std::vector<engine::Ref<IStoreItem>> Candidates() const;
    engine::Routine SelectStoreItem(std::vector<engine::Ref<IStoreItem>> items);

    // Authored.
    engine::Ref<StoreController> _storeController;
    engine::Ref<engine::Label> _textStars;
    engine::Ref<engine::Label> _textOpen;
    engine::Ref<engine::Image> _starImage;
    float _firstPause = 0.5f;
    float _decreasePauseStep = 0.1f;
    engine::Ref<engine::SceneObject> _buttonFx;
    engine::Color _inactiveColor{0.55f, 0.55f, 0.6f, 1.0f};

    // Runtime.
    engine::RoutineHandle _pendingRoutine = 0;
    PrefsInt* _softCurrency = nullptr;  // Saves::SoftCurrency() while enabled
    engine::EventToken _coinsToken = 0;
};

}  // namespace kelvane
