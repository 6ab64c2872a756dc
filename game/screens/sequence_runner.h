#pragma once
// SequenceRunner: plays a list of screen-script steps (ISequence) in order as a routine of
// their owner component.
//
// For each step in list order: Init(), then Do() is started as a routine of its own on the
// owner, and the next step waits until it has ended (a step that ends at once costs no
// frame; one that waits is seen to have ended at the following frame). After the last step
// the completion callback runs. Stopping the running sequence (StopRoutine with its handle)
// stops it between steps: a step already started runs on to its end, and the callback is
// never called. Disabling or destroying the owner stops the sequence and its step alike.
// Empty entries of the list are skipped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/screens/i_sequence.h"

namespace kelvane {

class SequenceRunner {
public:
    using Steps = std::vector<std::unique_ptr<ISequence>>;

    /// The routine that plays `steps` on `owner`; start it on `owner`. Both must outlive
    /// the routine (the owner's own fields do: its routines stop when it goes).
    static engine::Routine Run(engine::Component& owner, Steps& steps,
                               std::function<void()> onComplete = {});
    /// Starts Run() on `owner`; returns its handle (empty when the owner is inactive).
    static engine::RoutineHandle Start(engine::Component& owner, Steps& steps,
                                       std::function<void()> onComplete = {});
};

}  // namespace kelvane
