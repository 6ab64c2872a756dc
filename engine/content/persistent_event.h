#pragma once
// Authored calls: a list of (target component, method name) pairs set in content and
// invoked without arguments, like a button's click in a template. Methods are made
// callable by name with ENGINE_REGISTER_METHOD.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class MethodRegistry {
public:
    using Invoker = void (*)(Component&);
    /// Makes `method` callable on components whose TypeName() is typeName.
    static bool Register(const char* typeName, const char* method, Invoker invoker);
    /// The invoker for this component's type (or nullptr when unknown).
    static Invoker Find(const Component& target, const std::string& method);
    /// Methods registered for a type name (for tools).
    static std::vector<std::string> MethodsOf(const std::string& typeName);
};

/// One authored call.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    void Visit(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("method", method);
    }
};

/// Authored calls plus listeners added from code. Invoke runs the authored calls in list
/// order (skipping destroyed targets and unknown methods, each logged once per call), then
/// the code listeners.
class PersistentEvent {
public:
    void Invoke();
    EventToken AddListener(std::function<void()> fn) { return _runtime.Subscribe(std::move(fn)); }
    void RemoveListener(EventToken t) { _runtime.Unsubscribe(t); }
    void RemoveAllListeners() { _runtime.Clear(); }
    /// Authored calls; content fills them.
    std::vector<PersistentCall>& Calls() { return _calls; }
    const std::vector<PersistentCall>& Calls() const { return _calls; }
    /// Number of authored calls plus code listeners.
    std::size_t Count() const { return _calls.size() + _runtime.Count(); }
    void Visit(FieldVisitor& v) { v.Field("calls", _calls); }

    PersistentEvent() = default;
    // Copying copies the authored calls only; code listeners belong to their owner.
    PersistentEvent(const PersistentEvent& o) : _calls(o._calls) {}
    PersistentEvent& operator=(const PersistentEvent& o) {
        _calls = o._calls;
        return *this;
    }

private:
    std::vector<PersistentCall> _calls;
    Event<> _runtime;
};

}  // namespace engine

/// Registers Type::Method (no arguments) as callable from authored calls. In a .cpp file.
#define ENGINE_REGISTER_METHOD(Type, Method)                                              \
    static const bool kEngineMethod_##Type##_##Method = ::engine::MethodRegistry::Register( \
        #Type, #Method, [](::engine::Component& c) { static_cast<Type&>(c).Method(); })

/// As ENGINE_REGISTER_METHOD, for a type whose content name differs from its C++ name
/// (ENGINE_COMPONENT_AS). Use inside the type's namespace, in a .cpp file.
#define ENGINE_REGISTER_METHOD_AS(Type, Name, Method)                                     \
    static const bool kEngineMethod_##Type##_##Method = ::engine::MethodRegistry::Register( \
        Name, #Method, [](::engine::Component& c) { static_cast<Type&>(c).Method(); })
