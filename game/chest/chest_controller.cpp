/*
 * Runs a round of chest opening that is paid for with batches of keys. Enabling the room draws and
 * creates the chests, gives the first batch and reveals the chests one after another. A click
 * opens a chest and spends a key; when no key or no closed chest is left, the batch ends with
 * either the way out or an offer of more keys. The reward of that offer leads back to InitKeys.
 * _iteration counts the batches given, and disabling the room destroys its chests.
 */
#include "game/chest/chest_controller.h"

#include <algorithm>
#include <utility>

#include "engine/content/instantiate.h"
#include "engine/content/object_path.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/chest/add_keys_button.h"
#include "game/chest/key.h"
#include "game/chest/next_button.h"
#include "game/chest/no_thanks_button.h"
#include "game/foundation/common_routines.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ChestController);
ENGINE_REGISTER_METHOD(ChestController, Close);

void ChestController::Visit(engine::FieldVisitor& v) {
    v.Field("_totalChestAmount", _totalChestAmount);
    v.Field("_premiumChestAmount", _premiumChestAmount);
    v.Field("_chanceToOpenChestInFirstSteps", _chanceToOpenChestInFirstSteps);
    v.Field("_keysSteps", _keysSteps);
    v.Field("_keys", _keys);
    v.Field("_chestsStandard", _chestsStandard);
    v.Field("_chestsPremium", _chestsPremium);
    v.Field("_bestAwardContent", _bestAwardContent);
    v.Field("_addKeysButton", _addKeysButton);
    v.Field("_noThankYouButton", _noThankYouButton);
    v.Field("_noThanksDelay", _noThanksDelay);
    v.Field("_nextButton", _nextButton);
    v.Field("_content", _content);
    v.Field("_delayShowChests", _delayShowChests);
}

// ---- Authored values ------------------------------------------------------------------

std::vector<std::string> ChestController::Problems() const {
    std::vector<std::string> out;
    if (_totalChestAmount < 1)
        out.push_back("_totalChestAmount is " + std::to_string(_totalChestAmount) +
                      ": the room needs at least one chest");
    if (_premiumChestAmount > _totalChestAmount)
        out.push_back("_premiumChestAmount (" + std::to_string(_premiumChestAmount) +
                      ") is above _totalChestAmount (" + std::to_string(_totalChestAmount) +
                      "): that many distinct premium slots cannot be drawn");
    if (_keysSteps.empty()) out.push_back("_keysSteps is empty: no batch of keys can be given");
    // ShowKeys cannot light more keys than there are indicators, so a larger step would promise
    // keys that do not appear. With three indicators, the steps {3, 4, 0} give two entries, one
    // for index 1 and one for index 2.
    const int indicators = static_cast<int>(_keys.size());
    for (std::size_t i = 0; i < _keysSteps.size(); ++i) {
        const int k = _keysSteps[i];
        const std::string where = "_keysSteps[" + std::to_string(i) + "] is " + std::to_string(k);
        if (k < 1)
            out.push_back(where + ": a batch without keys leaves the player no way on");
        else if (k > indicators)
            out.push_back(where + ": above the " + std::to_string(indicators) + " key indicators");
    }
    // An empty _chestsPremium is no problem, because premium slots then draw from the standard
    // list.
    if (_chestsStandard.empty())
        out.push_back("_chestsStandard is empty: ordinary slots have no template to draw");
    return out;
}

void ChestController::Awake() {
    ReportProblems();
}

// The result tells whether there are problems, not whether a line was logged. The list is worked
// out again on each call, and the flag only holds back a second log line.
bool ChestController::ReportProblems() {
    const std::vector<std::string> problems = Problems();
    if (problems.empty()) return false;
    if (_reportedProblems) return true;
    std::string text = "ChestController on \"" + engine::ObjectPath::Display(Owner()) +
                       "\": the chest room cannot be laid out:";
    for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : " ") + problems[i];
    engine::Log::Error(text);
    _reportedProblems = true;
    return true;
}

// ---- Room set-up ----------------------------------------------------------------------

void ChestController::OnEnable() {
    // InitKeys raises this to 1 for the first batch, and ChestClicked recognises the first batch
    // by that value.
    _iteration = 0;
    DestroyChests();
    if (!BuildRoom()) {
        // Nothing to play: the player is let out at once.
        StopPendingReveal();
        ShowKeys(0);
        SetButtonShown(_addKeysButton.Get(), false);
        SetButtonShown(_noThankYouButton.Get(), false);
        SetButtonShown(_nextButton.Get(), true);
        if (engine::Image* best = _bestAwardContent.Get()) best->Owner().SetActive(false);
        return;
    }
    // Needs the chests that BuildRoom has just created; they are still hidden, but their cost and
    // sprite can be read already.
    SetHighestPriseItem();
    InitKeys();
    StartRoutine(RevealChests());
}

bool ChestController::BuildRoom() {
    // Logged once, when the room was created; an opening adds nothing new.
    if (ReportProblems()) return false;
    // Collects pointers into the authored lists, leaving out entries without an item and items
    // that are not available now. GenerateChests uses the pointers during this call and keeps
    // none.
    auto available = [](const std::vector<ChestData>& list) {
        std::vector<const ChestData*> out;
        for (const ChestData& data : list) {
            const IChestItem* proto = data.Item().Get();
            if (proto && proto->IsAvailable()) out.push_back(&data);
        }
        return out;
    };
    const std::vector<const ChestData*> standard = available(_chestsStandard);
    const std::vector<const ChestData*> premium = available(_chestsPremium);
    if (standard.empty()) {
        engine::Log::Error("ChestController on \"" + engine::ObjectPath::Display(Owner()) +
                           "\": none of the " + std::to_string(_chestsStandard.size()) +
                           " templates of _chestsStandard is available: the chest room is "
                           "left without chests");
        return false;
    }
    GenerateChests(standard, premium);
    return true;
}

void ChestController::GenerateChests(const std::vector<const ChestData*>& standard,
                                     const std::vector<const ChestData*>& premium) {
    // Ends: Problems() keeps the premium slots within the number of chests.
    std::vector<int> premiumSlots;
    while (static_cast<int>(premiumSlots.size()) < _premiumChestAmount) {
        // The upper bound is left out, so nine chests give slots 0 to 8. A slot that was drawn
        // before is dropped and drawn again: with two premium slots, the draws 4, 4, 7 end in
        // slots 4 and 7.
        const int slot = engine::Random::Range(0, _totalChestAmount);
        if (std::find(premiumSlots.begin(), premiumSlots.end(), slot) == premiumSlots.end())
            premiumSlots.push_back(slot);
    }
    // Each slot draws on its own, so one template can fill several slots.
    for (int i = 0; i < _totalChestAmount; ++i) {
        const bool isPremium =
            std::find(premiumSlots.begin(), premiumSlots.end(), i) != premiumSlots.end();
        const std::vector<const ChestData*>& list =
            isPremium && !premium.empty() ? premium : standard;
        if (const ChestData* data = GetRandomChest(list)) CreateChest(*data);
    }
}

// Copies the template under _content, or under this object when _content is unset, and leaves the
// copy hidden for RevealChests. Returns null and adds nothing to _chestItems when there is no
// prototype or the copy has no usable chest item.
IChestItem* ChestController::CreateChest(const ChestData& data) {
    engine::SceneObject* proto = data.Item().Prototype();
    if (!proto) return nullptr;
    engine::SceneObject* parent = _content ? _content.Get() : &Owner();
    engine::SceneObject* copy = engine::Instantiate(proto, &parent->GetTransform(), true);
    IChestItem* item = copy ? copy->GetComponent<IChestItem>() : nullptr;
    // The handle in ChestRef holds a component, which the interface alone does not provide. A
    // missing copy or item is null here and stays null through the cast, so the one check below
    // covers these cases too.
    auto* component = dynamic_cast<engine::Component*>(item);
    if (!component) {
        if (copy) engine::SceneObject::DestroyImmediate(copy);
        return nullptr;
    }
    ChestRef ref;
    ref.component.Reset(component);
    ref.item = item;
    // The callback holds a plain `this`, so the token is kept for DestroyChests to end the
    // subscription.
    ref.clickToken = item->AddOnClicked([this](IChestItem& chest) { ChestClicked(chest); });
    _chestItems.push_back(std::move(ref));
    item->Hide();
    return item;
}

int ChestController::PickWeighted(const std::vector<int>& weights, float unit) {
    const int n = static_cast<int>(weights.size());
    int sum = 0;
    for (int w : weights) sum += w;
    const float r = unit * static_cast<float>(sum);
    float bound = 0.0f;
    // Looks for the span of the running sum that holds r. With weights 5, 3, 2 and unit 0.6, r is
    // 6: the span 0 to 5 misses it, the span 5 to 8 holds it, and the result is 1. A value on a
    // shared bound goes to the earlier entry.
    for (int i = 0; i + 1 < n; ++i) {
        const float w = static_cast<float>(weights[static_cast<std::size_t>(i)]);
        if (bound <= r && r <= bound + w) return i;
        bound += w;
    }
    return -1;
}

const ChestData* ChestController::GetRandomChest(const std::vector<const ChestData*>& list) const {
    if (list.empty()) return nullptr;
    std::vector<int> weights;
    weights.reserve(list.size());
    for (const ChestData* data : list) weights.push_back(data->Weight());
    int index = PickWeighted(weights, engine::Random::Value());
    // A negative index means that no span held the value, and the draw is then even over the whole
    // list. A list of one entry comes this way too and gets index 0.
    if (index < 0) index = engine::Random::Range(0, static_cast<int>(list.size()));
    return list[static_cast<std::size_t>(index)];
}

void ChestController::SetHighestPriseItem() {
    IChestItem* best = BestChest();
    engine::Image* award = _bestAwardContent.Get();
    if (!best || !award) return;
    if (const engine::Sprite* sprite = best->Sprite()) {
        award->SetSprite(sprite->Path());
    } else {
        engine::Log::Error("Item " + best->ChestObject().Name() + " doesn't contain sprite");
    }
    award->Owner().SetActive(true);
}

// Works on its own copy of the list, since _chestItems may be emptied while the routine waits.
// With a delay of 0.1 the chests appear after about 0, 0.1 and 0.2 seconds, and so on.
engine::Routine ChestController::RevealChests() {
    // Handles, not chests: a chest destroyed meanwhile is skipped.
    const std::vector<ChestRef> chests = _chestItems;
    const float delay = _delayShowChests;
    for (const ChestRef& ref : chests) {
        if (IChestItem* chest = ref.Get()) chest->Show();
        co_await engine::WaitSeconds{delay};
    }
}

// ---- Keys -----------------------------------------------------------------------------

int ChestController::KeysOfBatch(int batch) const {
    // Batches past the last step repeat it: with steps {3, 2}, batches 0, 1, 2 and 3 give 3, 2, 2
    // and 2 keys. The empty case leaves first, because std::clamp needs a lower bound that is not
    // above the upper one.
    if (_keysSteps.empty()) return 0;
    const int last = static_cast<int>(_keysSteps.size()) - 1;
    return _keysSteps[static_cast<std::size_t>(std::clamp(batch, 0, last))];
}

void ChestController::InitKeys() {
    // This also runs as the reward of a video, when the timer of the no-thanks button may still be
    // going; left running, it would show that button during the new batch.
    StopPendingReveal();
    SetButtonShown(_addKeysButton.Get(), false);
    SetButtonShown(_noThankYouButton.Get(), false);
    SetButtonShown(_nextButton.Get(), false);
    ShowKeys(KeysOfBatch(_iteration));
    // From here on _iteration is the index of the next batch, which is how ReactivateAllKeys knows
    // the number of keys to offer.
    ++_iteration;
}

void ChestController::ShowKeys(int count) {
    for (const auto& ref : _keys) {
        if (chest::Key* key = ref.Get()) {
            // A key has two switches: its own, which AnyKeyUsable and DeactivateKey read, and that
            // of its object. Both go off here for every key, so nothing is carried over from the
            // batch before.
            key->SetActive(false);
            key->Owner().SetActive(false);
        }
    }
    const int shown = std::min(count, static_cast<int>(_keys.size()));
    for (int i = 0; i < shown; ++i) {
        if (chest::Key* key = _keys[static_cast<std::size_t>(i)].Get()) {
            key->Owner().SetActive(true);
            key->SetActive(true);
        }
    }
}

bool ChestController::AnyKeyUsable() const {
    for (const auto& ref : _keys)
        if (const chest::Key* key = ref.Get(); key && key->IsActive()) return true;
    return false;
}

// Spends the first usable key in list order and then checks whether the batch is over. The chest
// must be unlocked before this call, or ClosedChests() would still count it and the last chest
// would not end the round.
void ChestController::DeactivateKey() {
    for (const auto& ref : _keys) {
        chest::Key* key = ref.Get();
        if (key && key->IsActive()) {
            key->SetActive(false);
            break;
        }
    }
    // With keys left over once every chest is open the batch ends too, or no way out shows.
    if (!AnyKeyUsable() || ClosedChests() == 0) ReactivateAllKeys();
}

// Ends a batch and touches no key. With every chest open it shows the next button and stops there;
// otherwise it offers the next batch at once and the no-thanks button after _noThanksDelay
// seconds.
void ChestController::ReactivateAllKeys() {
    StopPendingReveal();
    if (ClosedChests() == 0) {
        SetButtonShown(_nextButton.Get(), true);
        return;
    }
    if (AddKeysButton* addKeys = _addKeysButton.Get()) {
        SetButtonShown(addKeys, true);
        const engine::Ref<ChestController> self(this);
        addKeys->Init(
            [self] {
                // The reward arrives when the video closes; the room may have closed since.
                if (ChestController* room = self.Get(); room && room->IsActiveAndEnabled())
                    room->InitKeys();
            },
            KeysOfBatch(_iteration));
    }
    // A plain `this` is enough here, unlike in the reward above: the routine is this component's
    // own, and OnDisable stops it. The callback clears the handle first, so that StopPendingReveal
    // does not try to stop a wait that is already over.
    _pendingRoutine = StartRoutine(CommonRoutines::WaitSecs(_noThanksDelay, [this] {
        _pendingRoutine = 0;
        SetButtonShown(_noThankYouButton.Get(), true);
    }));
}

void ChestController::StopPendingReveal() {
    if (_pendingRoutine) StopRoutine(_pendingRoutine);
    _pendingRoutine = 0;
}

// ---- Opening a chest ------------------------------------------------------------------

void ChestController::ChestClicked(IChestItem& item) {
    // An open chest or a click without a key changes nothing, so no chest pays twice and no key is
    // lost.
    if (!AnyKeyUsable() || !item.IsLocked()) return;
    IChestItem* toOpen = &item;
    // Holds the best chest back during the first batch only, and only while another closed chest
    // is there to open in its place.
    if (_iteration <= 1 && ClosedChests() >= 2 && &item == BestChest()) {
        const int draw = engine::Random::Range(0, 100);
        // With a value of 30, draws 31 to 99 open another chest and draws 0 to 30 open the best
        // one.
        if (draw > _chanceToOpenChestInFirstSteps) {
            for (const ChestRef& ref : _chestItems) {
                IChestItem* other = ref.Get();
                if (!other || other == &item || !other->IsLocked()) continue;
                // The two trade places, so the chest that opens sits where the player clicked and
                // the best one stays closed elsewhere.
                SwapPlaces(other->ChestObject(), item.ChestObject());
                toOpen = other;
                break;
            }
        }
    }
    toOpen->Unlock();
    DeactivateKey();
}

void ChestController::SwapPlaces(engine::SceneObject& a, engine::SceneObject& b) {
    engine::Transform& ta = a.GetTransform();
    engine::Transform& tb = b.GetTransform();
    // The order among siblings is what a layout group places by.
    if (ta.Parent() && ta.Parent() == tb.Parent()) {
        engine::Transform* first = &ta;
        engine::Transform* second = &tb;
        if (first->SiblingIndex() > second->SiblingIndex()) std::swap(first, second);
        // Both indexes are read before either move, because the first move shifts the other
        // object. Swapping B and D in A B C D uses 1 and 3: moving B gives A C D B, and moving D
        // then gives A D C B.
        const int i = first->SiblingIndex();
        const int j = second->SiblingIndex();
        first->SetSiblingIndex(j);
        second->SetSiblingIndex(i);
    }
    engine::RectTransform* ra = a.GetComponent<engine::RectTransform>();
    engine::RectTransform* rb = b.GetComponent<engine::RectTransform>();
    if (ra && rb) {
        // The values of a are saved before they are overwritten. All five are traded, because an
        // anchored position means a different place under other anchors or another pivot.
        const engine::Vector2 minA = ra->AnchorMin(), maxA = ra->AnchorMax(), pivotA = ra->Pivot(),
                              posA = ra->AnchoredPosition(), sizeA = ra->SizeDelta();
        ra->Set(rb->AnchorMin(), rb->AnchorMax(), rb->Pivot(), rb->AnchoredPosition(),
                rb->SizeDelta());
        rb->Set(minA, maxA, pivotA, posA, sizeA);
    } else {
        // Reached when at least one of the two has no RectTransform; only the local position is
        // traded then.
        const engine::Vector2 p = ta.LocalPosition();
        ta.SetLocalPosition(tb.LocalPosition());
        tb.SetLocalPosition(p);
    }
}

// ---- Queries --------------------------------------------------------------------------

std::vector<IChestItem*> ChestController::ChestItems() const {
    std::vector<IChestItem*> out;
    // Chests that are gone are left out, so the result can be shorter than _chestItems.
    for (const ChestRef& ref : _chestItems)
        if (IChestItem* item = ref.Get()) out.push_back(item);
    return out;
}

// On equal costs the first chest wins: costs 50, 200, 200 give the one at index 1. Open chests
// count too, so opening the best one does not pass its role to the next.
IChestItem* ChestController::BestChest() const {
    IChestItem* best = nullptr;
    for (const ChestRef& ref : _chestItems) {
        IChestItem* item = ref.Get();
        if (item && (!best || item->Cost() > best->Cost())) best = item;
    }
    return best;
}

int ChestController::ClosedChests() const {
    int n = 0;
    // Goes by the lock and not by visibility, so chests still waiting for their reveal count as
    // closed.
    for (const ChestRef& ref : _chestItems)
        if (const IChestItem* item = ref.Get(); item && item->IsLocked()) ++n;
    return n;
}

// ---- Leaving --------------------------------------------------------------------------

void ChestController::Close() {
    // Switching the object off is all that is needed, as OnDisable then stops the timer and
    // destroys the chests.
    Owner().SetActive(false);
}

void ChestController::OnDisable() {
    StopPendingReveal();
    DestroyChests();
}

void ChestController::DestroyChests() {
    for (const ChestRef& ref : _chestItems) {
        if (IChestItem* item = ref.Get()) {
            // Unsubscribed before it is destroyed, so a late click from this chest cannot reach a
            // room that has dropped it.
            item->RemoveOnClicked(ref.clickToken);
            engine::SceneObject::Destroy(&item->ChestObject());
        }
    }
    _chestItems.clear();
}

void ChestController::SetButtonShown(engine::Component* button, bool shown) {
    // Accepts null, so callers can pass the Get() of a reference that may be unset.
    if (button) button->Owner().SetActive(shown);
}

}  // namespace kelvane
