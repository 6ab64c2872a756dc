#pragma once
// ISequence: one step of an authored screen script. Steps are plain objects held in
// polymorphic lists of their owner component, authored as {"kind": "WaitForFrame", ...};
// SequenceRunner plays a list in order.
#include "engine/core/routine.h"

namespace engine {
class FieldVisitor;
}

namespace kelvane {

class ISequence {
public:
    virtual ~ISequence() = default;
    /// Prepares the step; called right before Do().
    virtual void Init() = 0;
    /// A routine that performs the step; the step is over when it ends.
    virtual engine::Routine Do() = 0;
    /// Declares the step's authored fields.
    virtual void Visit(engine::FieldVisitor& v) = 0;
};

}  // namespace kelvane
