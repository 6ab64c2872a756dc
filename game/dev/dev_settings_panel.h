#pragma once
// DevSettingsPanel: the developer settings panel. Each handler is bound to one of its
// buttons; the amounts of the coin, key and level buttons come from DevAmountButton.
// The coin, key, level, board, skin and advert actions also write a line to the on-screen
// log (DevLogger), so a tester sees what each tap did.
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class SkinsList;

class DevSettingsPanel : public engine::Component {
public:
    ENGINE_COMPONENT(DevSettingsPanel)

    /// Declares _skins, _loggerText and _adsText.
    void Visit(engine::FieldVisitor& v) override;

    /// Keeps the on-screen log object (may be nullptr). With one, _loggerText shows "Log
    /// Enabled" when it is active, else "Log Disabled"; _adsText shows "AdsDisabled" when
    /// Saves::AdvertisingDisabled() is not 0, else "AdsEnabled".
    void Setup(engine::SceneObject* logger);

    /// Adds change to the coin balance; a result below 0 becomes 0 (and one above the
    /// largest int stays at the largest int).
    void StarsButtonClick(int change);
    /// The same for the chest keys.
    void KeysButtonClick(int change);
    /// Nothing when the profile's level plus change is below 0. Otherwise makes it the
    /// profile's level and has the level manager load it: a main board from the number of
    /// start templates on, else a start board, at the profile's stage. The profile's pool
    /// is set to the pool loaded, so the board comes back after a relaunch.
    void LevelsButtonClick(int change);
    /// Replaces the board with a random bonus board; the profile is not changed.
    void BonusLevelButton();
    /// Saves every skin of _skins as unlocked.
    void UnlockAllSkins();
    /// Deletes every preference entry, writes a default profile record and quits the app:
    /// the next start is a first launch.
    void ClearAllButtonClick();
    /// Switches the on-screen log object on or off; nothing without one.
    void LoggerButtonClick();
    /// Opens the chest room and closes this panel.
    void ChestRoomButtonClick();
    /// Flips Saves::AdvertisingDisabled() between 0 and 1; shows "Ads Enabled" or "Ads
    /// Disabled".
    void AdsToggleClick();
    /// Closes (destroys) this panel.
    void BackButtonClick();

private:
    void ShowLogState();
    static void SetText(const engine::Ref<engine::Label>& label, std::string text);

    engine::AssetRef<SkinsList> _skins;
    engine::Ref<engine::Label> _loggerText;
    engine::Ref<engine::Label> _adsText;
    engine::Ref<engine::SceneObject> _logger;  // handed over by Setup
};

}  // namespace kelvane
