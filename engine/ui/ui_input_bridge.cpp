#include "engine/ui/ui_input_bridge.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {
// Alive while the current hook is registered; World::Reset drops the hook and with it the
// last owner, so a later Install knows to register again.
std::weak_ptr<int> g_hookAlive;
}  // namespace

void UIInputBridge::Install() {
    Input::SetPointerOverUIProvider(EventSystem::PointerOverProvider());
    if (!g_hookAlive.expired()) return;
    // The input layer's hook must go first, so the touches seen here are this frame's
    // (a touch on a button is then over the interface in the very frame it begins). A
    // source made and dropped at once is the public way to have that hook registered now.
    { ScriptedInput registerInputHook; }
    auto alive = std::make_shared<int>(0);
    g_hookAlive = alive;
    World::AddHook(FramePhase::Input, [alive](float) {
        for (const Touch& t : Input::Touches())
            EventSystem::ProcessPointer(t.fingerId, static_cast<EPointerPhase>(t.phase), t.position);
    });
}

}  // namespace engine
