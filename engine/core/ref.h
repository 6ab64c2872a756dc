#pragma once
// Object identity and Ref<T>, the handle that reads empty once its target is destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

/// Shared liveness flag of one engine object. It outlives the object so that handles
/// can ask whether their target still exists.
struct LifeToken {
    bool alive = true;
};

/// Base of every engine object that can be destroyed while others hold it.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        _life->alive = false;
        ++s_stateChanges;
    }

    /// True until the object is destroyed (or marked for destruction at frame end).
    bool Alive() const { return _life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

    /// A count raised whenever an object dies, a component is enabled or disabled, or an
    /// object's active state may change (its flag, its parent, its scene). Two equal
    /// readings mean that every component's IsActiveAndEnabled() answers as before.
    static std::uint64_t StateChanges() { return s_stateChanges; }

protected:
    /// Marks the object dead before its memory goes, so handles read empty at once.
    void Kill() {
        _life->alive = false;
        ++s_stateChanges;
    }
    /// Raises StateChanges(): something it covers may have changed.
    static void StateMayChange() { ++s_stateChanges; }

private:
    static inline std::uint64_t s_stateChanges = 1;  // 0 is never a reading
    std::shared_ptr<LifeToken> _life;
};

/// A non-owning handle to an engine object. Reads as empty (nullptr) once the target is
/// destroyed; it never dangles. Copy freely.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _ptr(o.Get()), _life(_ptr ? o.Token() : nullptr) {}

    void Reset(T* p = nullptr) {
        _ptr = p;
        _life = p ? static_cast<const Object*>(p)->Life() : nullptr;
    }
    /// The target, or nullptr when none was set or it was destroyed.
    T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// Holding the token keeps the check valid after the target is gone.
    const std::shared_ptr<LifeToken>& Token() const { return _life; }
    /// Raw pointer as set, even when dead; for identity comparisons only.
    T* Raw() const { return _ptr; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

/// Checked downcast of a handle; empty when the target is not a U.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
