#include "game/screens/skeletal_events_component.h"

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_visitor.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(SkeletalEventsComponent);

void SkeletalEventsComponent::Visit(engine::FieldVisitor& v) {
    v.Field("_eventName", _eventName);
    v.Field("_skeletonAnimation", _skeletonAnimation);
    v.Field("_actions", _actions);
}

void SkeletalEventsComponent::Start() {
    engine::SkeletonAnimation* skeletal = _skeletonAnimation.Get();
    if (!skeletal || _eventToken != 0) return;
    _listened.Reset(skeletal);
    _eventToken = skeletal->State().OnEvent.Subscribe(
        [this](const std::string& name) { OnAnimationEvent(name); });
}

void SkeletalEventsComponent::OnDestroy() {
    // The state goes with its skeletal animation; only a live one still holds the handler.
    if (engine::SkeletonAnimation* skeletal = _listened.Get())
        skeletal->State().OnEvent.Unsubscribe(_eventToken);
    _listened.Reset();
    _eventToken = 0;
}

void SkeletalEventsComponent::OnAnimationEvent(const std::string& name) {
    if (name != _eventName) return;
    // An action may destroy this component (and its list) while it runs.
    const std::shared_ptr<engine::LifeToken> life = Life();
    for (std::size_t i = 0; life->alive && i < _actions.size(); ++i)
        if (IEventAction* action = _actions[i].get()) action->Do();
}

}  // namespace kelvane
