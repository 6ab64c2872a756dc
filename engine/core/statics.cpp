/*
 * Collects reset callbacks and runs them on demand.
 */
#include "engine/core/statics.h"

#include <vector>

namespace engine {

namespace {
// Built on first call, so static initialisers elsewhere can already register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace engine
