#pragma once
// IEventAction: something done when a skeletal animation fires a named event. Actions are
// plain objects held in polymorphic lists, authored as {"kind": "EnableSceneObjects", ...}.
namespace engine {
class FieldVisitor;
}

namespace kelvane {

class IEventAction {
public:
    virtual ~IEventAction() = default;
    /// Runs the action.
    virtual void Do() = 0;
    /// Declares the action's authored fields.
    virtual void Visit(engine::FieldVisitor& v) = 0;
};

}  // namespace kelvane
