#pragma once
// ChestController: the chest room. Each opening lays out `_totalChestAmount` closed chests
// drawn by weight from the templates that are available now (`_premiumChestAmount` random
// slots from the premium list, the others from the standard list), shows the best prize
// on offer, reveals the chests one by one and gives the player a batch of keys; each key
// opens one chest.
//
// - Batches: batch k (from 0) holds `_keysSteps`[min(k, last)] keys. When a batch is used
//   up and chests are still closed, the add-keys button offers the next batch for a
//   rewarded video at once and the no-thanks button shows `_noThanksDelay` seconds later;
//   a watched video cancels that reveal. When every chest is open the next button shows,
//   also when keys of the batch are left over.
// - First batch: touching the best chest while two or more chests are closed opens it only
//   when a draw from 0 to 99 is at most `_chanceToOpenChestInFirstSteps`; otherwise the
//   first other closed chest changes places with it and opens at the touched spot.
// - Leaving (the object deactivated by the next, no-thanks or close button, or the panel
//   closing) destroys this visit's chests; the next opening lays out a new room.
// - Authored values that cannot make a room (see Problems()) are logged once as an error
//   when the room is created; a room that cannot be laid out when it opens (those values,
//   or no standard template available) is logged, gets no chests and shows the next button
//   at once, so the player can always leave.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/chest/chest_data.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace kelvane {

namespace chest {
class Key;
}
class AddKeysButton;
class NextButton;
class NoThanksButton;

class ChestController : public engine::Component {
public:
    ENGINE_COMPONENT(ChestController)

    void Visit(engine::FieldVisitor& v) override;
    /// Checks the authored values (see Problems()) and logs what is wrong, once.
    void Awake() override;
    /// Lays out the room and starts the first batch of keys.
    void OnEnable() override;
    /// Destroys this visit's chests.
    void OnDisable() override;

    /// Deactivates the controller's own object (the room closes).
    void Close();
    /// Starts the next batch of keys (the add-keys button's reward).
    void InitKeys();
    /// Handles a touch on a chest of the room.
    void ChestClicked(IChestItem& item);

    /// What in the authored values keeps a room from being laid out or played, one line
    /// each: more premium slots than chests, no chest slot, no key steps, a key step below
    /// 1 or above the number of key indicators, an empty standard list or a standard
    /// template that does not load. Availability is not judged here: it changes with play.
    std::vector<std::string> Problems() const;

    /// The entry of a weighted list that a uniform draw `unit` (0..1, both included) picks:
    /// entry i owns [sum of the weights before it, that sum + its weight] and the first
    /// matching entry of all but the last wins. -1 when none matches (always so for lists
    /// of one entry or none): the room then draws an entry uniformly.
    static int PickWeighted(const std::vector<int>& weights, float unit);

    /// The authored templates of ordinary and of premium slots, with their weights.
    const std::vector<ChestData>& ChestsStandard() const { return _chestsStandard; }
    const std::vector<ChestData>& ChestsPremium() const { return _chestsPremium; }
    /// The chests of this visit, in layout order.
    std::vector<IChestItem*> ChestItems() const;
    /// The chest of highest cost (the earliest of equals); nullptr with no chests.
    IChestItem* BestChest() const;
    /// Key batches granted on this visit.
    int Iteration() const { return _iteration; }
    /// Number of chests still closed.
    int ClosedChests() const;
    /// True while a key of the running batch is left to open a chest with.
    bool AnyKeyUsable() const;

private:
    /// A chest copy held by handle: reads as nullptr once its component is gone.
    struct ChestRef {
        engine::Ref<engine::Component> component;
        IChestItem* item = nullptr;
        engine::EventToken clickToken = 0;
        IChestItem* Get() const { return component ? item : nullptr; }
    };

    /// Logs the authored values' problems, the first time only; true when there are any.
    bool ReportProblems();
    bool BuildRoom();
    void GenerateChests(const std::vector<const ChestData*>& standard,
                        const std::vector<const ChestData*>& premium);
    IChestItem* CreateChest(const ChestData& data);
    const ChestData* GetRandomChest(const std::vector<const ChestData*>& list) const;
    void SetHighestPriseItem();
    engine::Routine RevealChests();
    void ShowKeys(int count);
    void DeactivateKey();
    void ReactivateAllKeys();
    int KeysOfBatch(int batch) const;
    void StopPendingReveal();
    void SetButtonShown(engine::Component* button, bool shown);
    static void SwapPlaces(engine::SceneObject& a, engine::SceneObject& b);
    void DestroyChests();

    // Authored.
    int _totalChestAmount = 0;
    int _premiumChestAmount = 0;
    int _chanceToOpenChestInFirstSteps = 0;
    std::vector<int> _keysSteps;
    std::vector<engine::Ref<chest::Key>> _keys;
    std::vector<ChestData> _chestsStandard;
    std::vector<ChestData> _chestsPremium;
    engine::Ref<engine::Image> _bestAwardContent;
    engine::Ref<AddKeysButton> _addKeysButton;
    engine::Ref<NoThanksButton> _noThankYouButton;
    float _noThanksDelay = 3.0f;
    engine::Ref<NextButton> _nextButton;
    engine::Ref<engine::SceneObject> _content;
    float _delayShowChests = 0.0f;

    // Runtime.
    int _iteration = 0;
    std::vector<ChestRef> _chestItems;
    engine::RoutineHandle _pendingRoutine = 0;
    bool _reportedProblems = false;
};

}  // namespace kelvane
