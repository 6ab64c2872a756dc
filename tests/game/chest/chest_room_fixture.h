/*
 * Builds a chest room as a JSON template and gives tests short ways to drive and read it.
 * RoomFields holds the authored values, RoomDocument turns them into the object tree, and
 * ChestRoomTest instantiates that tree and keeps it in room, which the other helpers read. A test
 * therefore calls MakeRoom or Open first, waits for the chests to be revealed, then touches them
 * and checks keys and buttons. Child names, their order and the reference paths must agree with
 * each other.
 */
#pragma once
// A chest room built from a fixture template: three key indicators, the best-prize image,
// the add-keys, no-thanks and next buttons, and a content object the chests go under.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/chest/chest_coins_item.h"
#include "game/chest/chest_controller.h"
#include "game/chest/chest_item.h"
#include "game/chest/chest_skin_item.h"
#include "game/chest/i_chest_item.h"
#include "game/chest/key.h"
#include "tests/support/reward_screens_fixture.h"

namespace chest_testing {

/// One entry of a chest list: a fixture template ("coins_50") and its weight.
struct Entry {
    // The name is appended to "templates/chests/", so "coins_50" becomes
    // "templates/chests/coins_50".
    std::string chest;
    int weight = 10;
};

/// The authored values of a room.
struct RoomFields {
    int total = 5;
    int premium = 0;
    int chance = 99;
    // The braces make a list with the single step 3, not a list of three entries.
    std::vector<int> keysSteps{3};
    std::vector<Entry> standard{{"coins_50"}};
    std::vector<Entry> premiumList;
    double noThanksDelay = 3.0;
    // RevealAll waits one second, which holds ten of these default delays against a default total
    // of five chests. A test that raises either value may need a longer wait of its own.
    double delayShowChests = 0.1;
};

// Keeps the order of the entries. An empty input gives an empty JSON array and not null, because
// the list is created as an array before the loop.
inline nlohmann::json ChestList(const std::vector<Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries)
        list.push_back({{"_chestItem", "templates/chests/" + e.chest}, {"_weight", e.weight}});
    return list;
}

/// The room's template, inactive (closed) until opened.
inline nlohmann::json RoomDocument(const RoomFields& f) {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json keyRefs = nlohmann::json::array();
    // Counts from 1 because the path suffix does. All three children are named "Key", so
    // "Keys/Key#2/On" is the On look of the second one, which KeyAt reaches with index 1.
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "Keys/Key#" + std::to_string(i);
        keyRefs.push_back(path);
        keys.push_back(
            {{"name", "Key"},
             {"components",
              {{{"type", "Chest.Key"},
                {"fields", {{"_keyEnabled", path + "/On"}, {"_keyDisabled", path + "/Off"}}}}}},
             {"children", {{{"name", "On"}}, {{"name", "Off"}}}}});
    }
    // The object references are paths from the room's root, so renaming a child below means
    // changing its path here as well.
    nlohmann::json controller = {{"_totalChestAmount", f.total},
                                 {"_premiumChestAmount", f.premium},
                                 {"_chanceToOpenChestInFirstSteps", f.chance},
                                 {"_keysSteps", f.keysSteps},
                                 {"_keys", keyRefs},
                                 {"_chestsStandard", ChestList(f.standard)},
                                 {"_chestsPremium", ChestList(f.premiumList)},
                                 {"_bestAwardContent", "Best"},
                                 {"_addKeysButton", "AddKeys"},
                                 {"_noThankYouButton", "NoThanks"},
                                 {"_noThanksDelay", f.noThanksDelay},
                                 {"_nextButton", "Next"},
                                 {"_content", "Content"},
                                 {"_delayShowChests", f.delayShowChests}};
    // Keys has to stay the first child, because KeyAt takes child 0 of the room. The prize image
    // and the three buttons start inactive, so a test that sees one shown knows it was switched on
    // after the build. Paths inside a button's fields also start at the room, hence "AddKeys/Text"
    // and not "Text".
    return {{"name", "Room"},
            {"active", false},
            {"components", {{{"type", "ChestController"}, {"fields", controller}}}},
            {"children",
             {{{"name", "Keys"}, {"children", keys}},
              {{"name", "Best"}, {"active", false}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Content"}},
              {{"name", "AddKeys"},
               {"active", false},
               {"components",
                {{{"type", "AddKeysButton"},
                  {"fields", {{"_controller", ""}, {"_text", "AddKeys/Text"}}}}}},
               {"children", {{{"name", "Text"}, {"components", {{{"type", "Label"}}}}}}}},
              {{"name", "NoThanks"},
               {"active", false},
               {"components", {{{"type", "NoThanksButton"}, {"fields", {{"_controller", ""}}}}}}},
              {{"name", "Next"},
               {"active", false},
               {"components", {{{"type", "NextButton"}, {"fields", {{"_controller", ""}}}}}}}}}};
}

// Works on one room at a time. The helpers below dereference room, so they may be used only after
// a successful MakeRoom or Open.
class ChestRoomTest : public testing_support::RewardScreensTest {
protected:
    /// Builds the room closed; Open() opens it.
    kelvane::ChestController* MakeRoom(const RoomFields& f = {}) {
        // A second call makes room point to the new one, and the helpers then read that room
        // alone.
        room = Build(RoomDocument(f));
        return room ? room->GetComponent<kelvane::ChestController>() : nullptr;
    }
    kelvane::ChestController* Open(const RoomFields& f = {}) {
        kelvane::ChestController* c = MakeRoom(f);
        // Building and activating are separate steps, so a test can use MakeRoom, prepare saves or
        // listeners, and activate the room afterwards.
        if (room) room->SetActive(true);
        return c;
    }
    kelvane::ChestController& Controller() const {
        return *room->GetComponent<kelvane::ChestController>();
    }
    // The path must lead to an existing child, since the result of Find is dereferenced at once.
    engine::SceneObject& Child(const std::string& path) const {
        return room->GetTransform().Find(path)->Owner();
    }
    // Reads the child's own flag, so it can be true while the room itself is still closed.
    bool Shown(const std::string& path) const { return Child(path).ActiveSelf(); }
    // The index is zero-based, from 0 to 2.
    kelvane::chest::Key& KeyAt(int i) const {
        return *room->GetTransform()
                    .GetChild(0)
                    ->GetChild(i)
                    ->Owner()
                    .GetComponent<kelvane::chest::Key>();
    }
    /// Per indicator: 'U' shown and usable, 'u' shown and used, '-' hidden.
    std::string Keys() const {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const kelvane::chest::Key& k = KeyAt(i);
            // Visibility is tested first, because a hidden indicator's held look may still be
            // switched on. The string "uU-" means the first key is used, the second usable and the
            // third hidden.
            out += !k.Owner().ActiveSelf() ? '-' : (k.IsActive() ? 'U' : 'u');
        }
        return out;
    }
    // Returns a copy of the list, so it does not follow later changes in the room. The pointers
    // still refer to the room's own chests.
    std::vector<kelvane::IChestItem*> Chests() const { return Controller().ChestItems(); }
    /// Touches a chest as its button would.
    static void Touch(kelvane::IChestItem& chest) {
        // Finds the concrete type because each branch calls that class's own Clicked. A chest
        // matching none of the three is left untouched without an error, so a new kind of chest
        // needs a branch here.
        if (auto* coins = dynamic_cast<kelvane::ChestCoinsItem*>(&chest))
            coins->Clicked();
        else if (auto* skin = dynamic_cast<kelvane::ChestSkinItem*>(&chest))
            skin->Clicked();
        else if (auto* simple = dynamic_cast<kelvane::ChestItem*>(&chest))
            simple->Clicked();
    }
    /// Lets the room reveal every chest.
    void RevealAll() { Seconds(1.0); }

    // Null until MakeRoom has run, and null again if a build fails.
    engine::SceneObject* room = nullptr;
};

}  // namespace chest_testing
