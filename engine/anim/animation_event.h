#pragma once
// AnimationEvent: a named moment of a clip or a skeletal animation.
#include <string>

namespace engine {

class FieldVisitor;

/// A name raised when playback passes the time (seconds from the start of a cycle).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;

    void Visit(FieldVisitor& v);
};

}  // namespace engine
