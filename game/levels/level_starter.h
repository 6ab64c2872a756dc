#pragma once
// LevelStarter: drives the sequence of levels in the game scene.
//
// When the scene starts it picks or restores the colour theme and has the level manager
// load the level the profile names. When a board ends it advances the profile (the next
// stage, the next level, or a bonus board before every GameConstants::LevelsPerBonusLevel-th
// level, played under the same level number) and opens the win panel; after a loss it
// reloads the board or only spawns a new ball, as the board's restart flag says. A new
// random theme comes with every change of level number and before a bonus board; a reload
// keeps the theme. A won board is a save point of the profile: once the profile has advanced
// it is saved (and flushed); other changes stay in memory until the next save point.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace kelvane {

class Level;
class LevelManager;
class ProfileData;
class ThemeController;

class LevelStarter : public engine::Component {
public:
    ENGINE_COMPONENT(LevelStarter)

    /// Declares _themeController.
    void Visit(engine::FieldVisitor& v) override;
    /// Takes the level manager (creating it when needed).
    void Awake() override;
    /// Listens to level ends and to level number changes.
    void OnEnable() override;
    void OnDisable() override;
    /// Looks for a board of the scene's own, then loads the first level.
    void Start() override;

    /// Loads the level the profile names; firstRun only for the load when the scene starts.
    void LoadLevel(bool firstRun);
    /// LoadLevel(false), for buttons (next level, play, close).
    void LoadNextLevel() { LoadLevel(false); }

    /// True when a new random theme is due at the next load.
    bool ThemeDirty() const { return _themeDirty; }

private:
    ProfileData& Profile() const;
    void ChooseTheme(bool firstRun);
    void OnLevelEnded(bool win);
    /// Moves the profile on after a win and opens the win panel or the next stage.
    void AdvanceAfterWin(ProfileData& profile, LevelManager& manager);
    void SwitchToNextLevel();

    engine::Ref<ThemeController> _themeController;
    bool _themeDirty = false;
    engine::Ref<Level> _sceneLevel;
    engine::Ref<LevelManager> _levelManager;

    engine::EventToken _levelEndedToken = 0;
    engine::EventToken _levelChangedToken = 0;
};

}  // namespace kelvane
