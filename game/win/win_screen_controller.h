#pragma once
// WinScreenController: the win panel. Each time it is shown it picks the reward of the
// level just won and shows the matching variant with its tint:
// - ChestRoom (Saves::ChestKeys at GameConstants::KeysMax or more): the chest-room root;
// - BonusLevel (fewer keys, the profile's next pool is the bonus pool): the bonus root and
//   its button;
// - Gift (otherwise): the gift, opened at once after a bonus level (FastOpenGift), else
//   presented closed (ShowGift); the play button shows `_pausePlayButton` seconds later.
// When the panel is hidden the three roots are deactivated and the delay stops.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/win/level_complete_reward.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
}  // namespace engine

namespace kelvane {

class ProfileData;
class WinScreenGiftComponent;

class WinScreenController : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenController)

    void Visit(engine::FieldVisitor& v) override;
    /// Takes the profile record.
    void Awake() override;
    /// Shows the variant of the reward (see the top of this file).
    void OnEnable() override;
    /// Deactivates the gift, bonus and chest-room roots.
    void OnDisable() override;

    /// The reward for a key count and the profile's next pool: keys win over the bonus level.
    static LevelCompleteReward GetRewardType(int chestKeys, int levelManagerSelection);
    /// The reward for the saved keys and the profile's next pool.
    LevelCompleteReward GetRewardType() const;
    /// The reward the panel shows since it was last shown.
    LevelCompleteReward Reward() const { return _reward; }

private:
    void SetTint(engine::Color tint);

    engine::Ref<engine::Button> _playButton;
    float _pausePlayButton = 3.0f;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _raysFade;
    engine::Color _giftBgColor = engine::Color::White();
    engine::Color _bonusBgColor = engine::Color::White();
    engine::Color _chestBgColor = engine::Color::White();
    engine::Ref<WinScreenGiftComponent> _giftComponent;
    engine::Ref<engine::SceneObject> _bonusLevelRoot;
    engine::Ref<engine::SceneObject> _bonusLevelButton;
    engine::Ref<engine::SceneObject> _chestRoomRoot;

    ProfileData* _profileData = nullptr;
    LevelCompleteReward _reward = LevelCompleteReward::Gift;
};

}  // namespace kelvane
