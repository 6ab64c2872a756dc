#pragma once
// One reset for all static game state (static events, singleton registrations), so that
// tests and relaunches in one process start clean.
#include <functional>

#include "engine/core/event.h"

namespace engine {

/// Registry of reset functions for static state.
class Statics {
public:
    /// Adds a function that ResetAll() calls; returns true so it can seed a static.
    static bool Register(std::function<void()> reset);
    /// Calls every registered reset function in registration order.
    static void ResetAll();
};

/// An Event held in a static; cleared by Statics::ResetAll().
template <typename... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        Statics::Register([this] { this->Clear(); });
    }
};

}  // namespace engine
