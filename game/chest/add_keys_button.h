#pragma once
// AddKeysButton: offers the chest room's next batch of keys for a rewarded video. The room
// shows it when a batch is used up and hands it the callback that starts the next batch;
// the reward runs that callback, then hides the button.
#include <functional>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class ChestController;

class AddKeysButton : public engine::Component {
public:
    ENGINE_COMPONENT(AddKeysButton)

    /// One callback of the combined reward.
    using Action = std::function<void()>;

    /// Declares _controller and _text.
    void Visit(engine::FieldVisitor& v) override;

    /// Shows "Get +" and the number of keys on offer, makes `actions` the reward and adds
    /// the button's own hiding after it, then raises OnInitialize.
    void Init(Action actions, int keys);
    /// Appends a callback to the reward; callbacks run in the order they were added.
    void AddAction(Action value);
    /// Asks the ad service for a rewarded video whose reward runs the combined callbacks.
    void OnClicked();

    /// Raised at the end of Init.
    engine::Event<> OnInitialize;

    /// The callbacks the next reward runs, in order.
    const std::vector<Action>& Actions() const { return _actions; }

private:
    /// Hides the button (the last callback of the reward).
    void Success();

    engine::Ref<ChestController> _controller;
    engine::Ref<engine::Label> _text;
    std::vector<Action> _actions;
};

}  // namespace kelvane
