/*
 * Implements the steps that SequenceRunner plays one after another, each created from content
 * under its registered name. The runner calls Init, then runs Do as a routine and moves on when it
 * ends. Steps that change something do so at once and then wait, so the next step starts in a
 * later frame. Only the skeletal step uses Init, to cache a state that Do checks again before use.
 */
#include "game/screens/sequence_steps.h"

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/kind_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer_component.h"

namespace kelvane {

ENGINE_REGISTER_KIND(ISequence, CallMethod, "CallMethod");
ENGINE_REGISTER_KIND(ISequence, SetActiveObject, "SetActiveObject");
ENGINE_REGISTER_KIND(ISequence, SetEnabledRenderer, "SetEnabledRenderer");
ENGINE_REGISTER_KIND(ISequence, WaitForFrame, "WaitForFrame");
ENGINE_REGISTER_KIND(ISequence, WaitForSecond, "WaitForSecond");
ENGINE_REGISTER_KIND(ISequence, SkeletalAnimationSequence, "SkeletalAnimationSequence");

// CallMethod ------------------------------------------------------------------------

void CallMethod::Visit(engine::FieldVisitor& v) {
    v.Field("_method", _method);
}

engine::Routine CallMethod::Do() {
    // An invoked call may switch off or destroy the sequence's owner; the runner checks for that
    // after starting the step.
    _method.Invoke();
    co_await engine::NextFrame{};
}

// SetActiveObject -------------------------------------------------------------------

void SetActiveObject::Visit(engine::FieldVisitor& v) {
    v.Field("_objects", _objects);
    v.Field("_setActive", _setActive);
}

engine::Routine SetActiveObject::Do() {
    // Empty or dead references are skipped, and an empty list still costs the one frame.
    for (const auto& ref : _objects)
        if (engine::SceneObject* obj = ref.Get()) obj->SetActive(_setActive);
    co_await engine::NextFrame{};
}

// SetEnabledRenderer ----------------------------------------------------------------

void SetEnabledRenderer::Visit(engine::FieldVisitor& v) {
    v.Field("_objects", _objects);
    v.Field("_enable", _enable);
}

engine::Routine SetEnabledRenderer::Do() {
    for (const auto& ref : _objects)
        if (engine::RendererComponent* renderer = ref.Get()) renderer->SetEnabled(_enable);
    co_await engine::NextFrame{};
}

// WaitForFrame ----------------------------------------------------------------------

void WaitForFrame::Visit(engine::FieldVisitor& v) {
    v.Field("_frames", _frames);
}

engine::Routine WaitForFrame::Do() {
    // Copied: the routine keeps its count even if the field is loaded again meanwhile.
    const int frames = _frames;
    co_await engine::WaitFrames{frames};
}

// WaitForSecond ---------------------------------------------------------------------

void WaitForSecond::Visit(engine::FieldVisitor& v) {
    v.Field("_time", _time);
}

engine::Routine WaitForSecond::Do() {
    // Braces do not allow an implicit conversion from int to a floating-point type, so the cast is
    // required.
    const float seconds = static_cast<float>(_time);
    co_await engine::WaitSeconds{seconds};
}

// SkeletalAnimationSequence ---------------------------------------------------------

void SkeletalAnimationSequence::Visit(engine::FieldVisitor& v) {
    v.Field("_animationName", _animationName);
    v.Field("_skeletonAnimation", _skeletonAnimation);
    v.Field("_loop", _loop);
    v.Field("_waitUntilFinished", _waitUntilFinished);
}

// Null stands both for a missing component and for a skeleton that is not ready; State() is
// touched only after IsReady().
engine::AnimationState* SkeletalAnimationSequence::ReadyState() const {
    engine::SkeletonAnimation* skeletal = _skeletonAnimation.Get();
    return skeletal && skeletal->IsReady() ? &skeletal->State() : nullptr;
}

void SkeletalAnimationSequence::Init() {
    // Assigned even when null, so a replay does not start with the pointer of an earlier run.
    _skeletalAnimationState = ReadyState();
}

engine::Routine SkeletalAnimationSequence::Do() {
    // The cached state belongs to the skeletal animation; it goes with it.
    if (!_skeletonAnimation) _skeletalAnimationState = nullptr;
    if (!_skeletalAnimationState) {
        co_await engine::NextFrame{};
        _skeletalAnimationState = ReadyState();
    }
    // Fetched after the possible wait, since the component may have been destroyed during that
    // frame.
    engine::SkeletonAnimation* skeletal = _skeletonAnimation.Get();
    if (!_skeletalAnimationState || !skeletal) {
        engine::Log::Error("SkeletalAnimationSequence: no ready skeleton to play \"" +
                           _animationName + "\" on");
        co_return;
    }
    // Through the component, which also poses the skeleton at once.
    skeletal->SetAnimation(0, _animationName, _loop);
    if (_waitUntilFinished) {
        // Read after SetAnimation, because it asks for whatever track 0 plays now. A looping
        // animation of 1.5 seconds holds the step for 1.5 seconds and then plays on.
        co_await engine::WaitSeconds{_skeletalAnimationState->CurrentDuration(0)};
    } else {
        co_await engine::NextFrame{};
    }
}

}  // namespace kelvane
