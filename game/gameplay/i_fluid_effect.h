#pragma once
// IFluidEffect: the fluid that fills the basket in the ball's colour. The basket plays the
// first component on its own object that implements it (the Fluids effect).
#include <functional>

#include "engine/core/math.h"

namespace kelvane {

class IFluidEffect {
public:
    virtual ~IFluidEffect() = default;
    /// The colour the effect blends from.
    virtual engine::Color OldColor() const = 0;
    virtual void SetOldColor(engine::Color c) = 0;
    /// The colour the effect blends to.
    virtual engine::Color NewColor() const = 0;
    virtual void SetNewColor(engine::Color c) = 0;
    /// Starts the effect; onFinished (may be empty) is called once it has played.
    virtual void Play(std::function<void()> onFinished) = 0;
};

}  // namespace kelvane
