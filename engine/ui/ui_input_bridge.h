#pragma once
// UIInputBridge: hands the input layer's touches to the user interface each frame.
namespace engine {

class UIInputBridge {
public:
    /// Feeds every touch of the frame to EventSystem::ProcessPointer in the World's Input
    /// phase, right after the input layer applied the frame's events, and makes the event
    /// system the input layer's pointer-over-interface test. Install again after
    /// World::Reset(), which drops every hook; installing twice feeds each touch once.
    static void Install();
};

}  // namespace engine
