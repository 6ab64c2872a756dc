#pragma once
// CallbackQueue: the first-in-first-out queue of callback kinds between the ad network's
// thread, which only pushes, and the main thread, which takes one kind per frame.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "game/ads/callback_types.h"

namespace kelvane {

class CallbackQueue {
public:
    /// Appends a kind; safe on any thread.
    void Push(CallbackTypes kind);
    /// Removes and returns the oldest kind, or nothing when empty; safe on any thread.
    std::optional<CallbackTypes> TryPop();
    /// Kinds waiting now.
    std::size_t Size() const;
    /// Drops every waiting kind.
    void Clear();

private:
    mutable std::mutex _mutex;  // push and pop never run at once
    std::deque<CallbackTypes> _kinds;
};

}  // namespace kelvane
