#pragma once
// MainManager: the first singleton of the run. It owns the player's profile store, resets
// the soft currency on the very first run, fixes the frame rate and saves the profile when
// the app loses focus or shuts down.
#include <memory>

#include "engine/content/type_registry.h"
#include "game/foundation/profile.h"
#include "game/foundation/singleton_scene_object.h"

namespace kelvane {

class MainManager : public SingletonSceneObject<MainManager> {
public:
    ENGINE_COMPONENT(MainManager)
    static constexpr const char* kFullTypeName = "MainManager";

    /// Run once by the start-up hook after the first scene loaded: creates the manager from
    /// its template (kept across scene loads) and sets the target frame rate to 60.
    static void FirstInit();

    /// The profile store; created and loaded on the first read, the same object after.
    Profile& GetProfile();

    void OnApplicationFocus(bool hasFocus) override;

protected:
    void Init() override;
    void DeInit() override;

private:
    std::unique_ptr<Profile> _profile;
};

}  // namespace kelvane
