#pragma once
// WinScreenGiftRewardRandomize: draws and grants the gift's prize each time its object
// becomes active.
// - After a bonus level the prize is coins.
// - Otherwise a skin is tried for: the first gifted skin is certain (while Saves::SkinsFromGift
//   is 0); later ones come when a draw from 0 to 99 is at most `_skinChance`. The skin is
//   drawn uniformly from the entries of `_skins` the player does not own yet; with none
//   left the prize is coins.
// - Coins: the coin prize draws its reward (WinScreenX2Button::Init) and its view shows.
// - A skin: counted in Saves::SkinsFromGift, unlocked and put on the ball, shown in the
//   skin view; the next-level button's pending coins become 0 and the button shows.
// Hiding the object hides both views.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace kelvane {

class SkinItemSettings;
class WinScreenNextLevelButton;
class WinScreenX2Button;

class WinScreenGiftRewardRandomize : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenGiftRewardRandomize)

    /// Declares _skinReward, _skinPreview, _skins, _skinChance, _starReward,
    /// _winScreenX2Button and _playButton.
    void Visit(engine::FieldVisitor& v) override;
    /// Draws and grants the prize.
    void OnEnable() override;
    /// Hides the skin and coin views.
    void OnDisable() override;

    /// A skin for the gift as described at the top of this file, or nullptr for coins.
    const SkinItemSettings* DrawSkin() const;
    /// Id of the skin granted by the last drawing; empty when it gave coins.
    const std::string& GrantedSkinId() const { return _grantedSkinId; }

private:
    void GrantCoins();
    void GrantSkin(const SkinItemSettings& skin);

    engine::Ref<engine::SceneObject> _skinReward;
    engine::Ref<engine::Image> _skinPreview;
    std::vector<engine::AssetRef<SkinItemSettings>> _skins;
    int _skinChance = 0;
    engine::Ref<engine::SceneObject> _starReward;
    engine::Ref<WinScreenX2Button> _winScreenX2Button;
    engine::Ref<WinScreenNextLevelButton> _playButton;

    std::string _grantedSkinId;
};

}  // namespace kelvane
