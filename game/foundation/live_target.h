#pragma once
// LiveTarget: what Ref<T>::Get() gives, worked out where it is asked. The game is built for
// size, which leaves Get() a call of its own; the per-frame paths (the rails carriage, the
// fluid, the levers) read their handles every frame.
#include "engine/core/ref.h"

namespace kelvane {

/// The target of the handle, or nullptr when none was set or it was destroyed: the same as
/// r.Get().
template <typename T>
[[gnu::always_inline]] inline T* LiveTarget(const engine::Ref<T>& r) {
    // Raw() is the target for as long as the token says it lives.
    const auto& life = r.Token();
    return life && life->alive ? r.Raw() : nullptr;
}

}  // namespace kelvane
