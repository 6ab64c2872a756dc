#pragma once
// IAnimationEventReceiver: components that react to the events of their object's clips.

#include <string>

namespace engine {

/// Implemented by a component to hear the clip events of an Animator on the same object
/// (for example "Cut" at the splash of a fill animation). Enabled components only.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    /// Called with the event's name when playback passes it.
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace engine
