#pragma once
// SkeletalEventsComponent: runs authored actions when a skeletal animation fires the event
// named `_eventName`.
//
// It listens from Start() (when `_skeletonAnimation` is set) until it is destroyed. Each
// event whose name equals `_eventName` exactly runs every action of `_actions` in list
// order; events of other names are ignored.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/screens/i_event_action.h"

namespace engine {
class SkeletonAnimation;
}

namespace kelvane {

class SkeletalEventsComponent : public engine::Component {
public:
    ENGINE_COMPONENT(SkeletalEventsComponent)

    void Visit(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    /// The event name reacted to.
    const std::string& EventName() const { return _eventName; }

private:
    void OnAnimationEvent(const std::string& name);

    std::string _eventName;
    engine::Ref<engine::SkeletonAnimation> _skeletonAnimation;
    std::vector<std::unique_ptr<IEventAction>> _actions;

    engine::Ref<engine::SkeletonAnimation> _listened;  // the one subscribed to
    engine::EventToken _eventToken = 0;
};

}  // namespace kelvane
