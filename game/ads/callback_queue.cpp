/*
 * Passes callback kinds between threads in first-in, first-out order, with each operation holding
 * the same mutex.
 */
#include "game/ads/callback_queue.h"

namespace kelvane {

void CallbackQueue::Push(CallbackTypes kind) {
    std::lock_guard lock(_mutex);
    _kinds.push_back(kind);
}

std::optional<CallbackTypes> CallbackQueue::TryPop() {
    // The empty test and the removal share one lock, so no other thread can take the front entry
    // in between.
    std::lock_guard lock(_mutex);
    if (_kinds.empty()) return std::nullopt;
    CallbackTypes kind = _kinds.front();
    _kinds.pop_front();
    return kind;
}

std::size_t CallbackQueue::Size() const {
    std::lock_guard lock(_mutex);
    return _kinds.size();
}

void CallbackQueue::Clear() {
    std::lock_guard lock(_mutex);
    _kinds.clear();
}

}  // namespace kelvane
