#pragma once
// The steps of screen scripts (see ISequence). Registered kinds: "CallMethod",
// "SetActiveObject", "SetEnabledRenderer", "WaitForFrame", "WaitForSecond",
// "SkeletalAnimationSequence". Every step but SkeletalAnimationSequence keeps no state
// between runs, so a list can be played again.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/ref.h"
#include "game/screens/i_sequence.h"

namespace engine {
class SceneObject;
class RendererComponent;
class SkeletonAnimation;
class AnimationState;
}  // namespace engine

namespace kelvane {

/// Invokes `_method` (authored calls without arguments, as a button's click holds), then
/// waits one frame.
class CallMethod : public ISequence {
public:
    void Init() override {}
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

    /// The calls made by Do().
    engine::PersistentEvent& Method() { return _method; }

private:
    engine::PersistentEvent _method;
};

/// Sets every object of `_objects` active or inactive by `_setActive`, then waits one frame.
class SetActiveObject : public ISequence {
public:
    void Init() override {}
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Ref<engine::SceneObject>> _objects;
    bool _setActive = false;
};

/// Sets the enabled flag of every renderer of `_objects` to `_enable`, then waits one frame.
class SetEnabledRenderer : public ISequence {
public:
    void Init() override {}
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Ref<engine::RendererComponent>> _objects;
    bool _enable = false;
};

/// Waits `_frames` frames; ends at once for 0 or less.
class WaitForFrame : public ISequence {
public:
    void Init() override {}
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    int _frames = 0;
};

/// Waits `_time` whole seconds of game time.
class WaitForSecond : public ISequence {
public:
    void Init() override {}
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    int _time = 0;
};

/// Plays `_animationName` on track 0 of `_skeletonAnimation`, looping when `_loop`. With
/// `_waitUntilFinished` (the default) it ends after the duration of one cycle of the
/// animation then current on track 0, otherwise one frame later while the animation plays on.
/// A skeleton not ready at Init() is asked again one frame into Do(); one still not ready,
/// or a missing `_skeletonAnimation`, is logged and the step ends.
class SkeletalAnimationSequence : public ISequence {
public:
    /// Caches the animation state of `_skeletonAnimation` when its skeleton is ready.
    void Init() override;
    engine::Routine Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    engine::AnimationState* ReadyState() const;

    std::string _animationName;
    engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
    bool _loop = false;
    bool _waitUntilFinished = true;

    // Runtime: valid while `_skeletonAnimation` lives (the state belongs to it).
    engine::AnimationState* _skeletalAnimationState = nullptr;
};

}  // namespace kelvane
