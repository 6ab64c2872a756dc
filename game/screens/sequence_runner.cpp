#include "game/screens/sequence_runner.h"

namespace kelvane {

namespace {

// Runs inner to its end; `done` turns true when it ends or its routine is stopped (the
// frame is then destroyed, and the marker with it).
engine::Routine Tracked(engine::Routine inner, std::shared_ptr<bool> done) {
    struct Marker {
        std::shared_ptr<bool> done;
        ~Marker() { *done = true; }
    } marker{std::move(done)};
    co_await inner;
}

}  // namespace

engine::Routine SequenceRunner::Run(engine::Component& owner, Steps& steps,
                                    std::function<void()> onComplete) {
    const std::shared_ptr<engine::LifeToken> ownerLife = owner.Life();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ISequence* step = steps[i].get();
        if (!step) continue;
        step->Init();
        auto done = std::make_shared<bool>(false);
        const engine::RoutineHandle handle = owner.StartRoutine(Tracked(step->Do(), done));
        // A step may have switched its owner off or destroyed it: the sequence ends with it.
        if (!ownerLife->alive || !owner.IsActiveAndEnabled()) co_return;
        if (handle == 0 || *done) continue;
        // Built as a named local: GCC 12 destroys a lambda temporary inside a co_await
        // operand twice, which would release the captured flag early.
        engine::WaitUntil stepEnded([done] { return *done; });
        co_await stepEnded;
    }
    if (onComplete) onComplete();
}

engine::RoutineHandle SequenceRunner::Start(engine::Component& owner, Steps& steps,
                                            std::function<void()> onComplete) {
    return owner.StartRoutine(Run(owner, steps, std::move(onComplete)));
}

}  // namespace kelvane
