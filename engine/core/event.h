#pragma once
// Multicast events with subscription tokens, safe under changes during a raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription of one event; 0 is never a valid token.
using EventToken = std::uint64_t;

/// A list of callbacks raised together.
/// - Raising an empty event does nothing.
/// - A callback added during a raise is first called by the next raise.
/// - A callback removed during a raise is not called afterwards, even in that raise.
/// - Callbacks run in subscription order.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { *_alive = false; }

    /// Adds a callback; keep the token to remove it.
    EventToken Subscribe(Callback cb) {
        EventToken t = ++_nextToken;
        _slots.push_back(std::make_shared<Slot>(Slot{t, std::move(cb), true}));
        return t;
    }
    /// Removes the callback with this token; unknown tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto& s : _slots) {
            if (s->token == token && s->active) {
                s->active = false;
                _dirty = true;
                break;
            }
        }
        if (_raising == 0) Compact();
    }
    /// Calls every subscribed callback with the arguments.
    /// A callback may destroy the object that owns this event (a button whose click closes
    /// its own panel): the raise then stops, touching nothing of the dead event.
    void Raise(Args... args) {
        if (_slots.empty()) return;
        const std::shared_ptr<bool> alive = _alive;
        ++_raising;
        const std::size_t n = _slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::shared_ptr<Slot> s = _slots[i];  // keeps the running callback alive
            if (s->active) s->fn(args...);
            if (!*alive) return;
        }
        if (--_raising == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }
    /// Removes every callback.
    void Clear() {
        for (auto& s : _slots) s->active = false;
        _dirty = true;
        if (_raising == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t c = 0;
        for (auto& s : _slots) c += s->active ? 1 : 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        EventToken token;
        Callback fn;
        bool active;
    };
    void Compact() {
        if (!_dirty) return;
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->active; });
        _dirty = false;
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    EventToken _nextToken = 0;
    int _raising = 0;
    bool _dirty = false;
};

/// Unsubscribes from an event when it dies or is reset. Move-only.
/// The event must outlive the connection (static events and owner-held events do).
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <typename... Args>
    ScopedConnection(Event<Args...>& ev, EventToken token)
        : _disconnect([&ev, token] { ev.Unsubscribe(token); }) {}
    ScopedConnection(ScopedConnection&& o) noexcept : _disconnect(std::move(o._disconnect)) {
        o._disconnect = nullptr;
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            _disconnect = std::move(o._disconnect);
            o._disconnect = nullptr;
        }
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() {
        if (_disconnect) {
            auto d = std::move(_disconnect);
            _disconnect = nullptr;
            d();
        }
    }
    bool Connected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

/// Subscribes and returns a scoped connection in one step.
template <typename... Args, typename F>
ScopedConnection Connect(Event<Args...>& ev, F&& fn) {
    return ScopedConnection(ev, ev.Subscribe(std::forward<F>(fn)));
}

}  // namespace engine
