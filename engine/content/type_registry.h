#pragma once
// The registry of component types by name, for the template loader, the cloner and tools.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    struct Entry {
        std::string name;
        Factory create;
        const std::type_info* type;  // nullptr when registered without one
    };
    /// Adds a type; returns true so it can seed a static. A second name is an error.
    static bool Register(const char* name, Factory factory);
    /// As Register, also recording the C++ type so live components find their entry.
    static bool Register(const char* name, Factory factory, const std::type_info& type);
    /// Builds a new default component of the named type; nullptr when unknown.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();

    /// The entry of a name, or nullptr.
    static const Entry* Find(const std::string& name);
    /// The entry of a C++ type, or nullptr when it was not registered with its type.
    static const Entry* FindByType(const std::type_info& type);
    /// The entry a live component is built from: by its C++ type, else by TypeName().
    static const Entry* EntryOf(const Component& c);
    /// The content name of a component: its registered name, else TypeName().
    static std::string NameOf(const Component& c);
};

}  // namespace engine

/// Inside a component class body: the per-frame hooks and contact notices the class
/// overrides, so that the world and the physics call no empty one.
#define ENGINE_COMPONENT_FRAME_HOOKS                                                        \
    unsigned FrameHooks() const override {                                                  \
        using EngineSelf = std::remove_cvref_t<decltype(*this)>;                            \
        return ::engine::FrameHooksOf(*this, &EngineSelf::FixedUpdate, &EngineSelf::Update, \
                                      &EngineSelf::LateUpdate);                             \
    }                                                                                       \
    bool HearsContacts() const override {                                                   \
        using EngineSelf = std::remove_cvref_t<decltype(*this)>;                            \
        return ::engine::HearsContactsOf(*this, &EngineSelf::OnTriggerEnter2D,              \
                                         &EngineSelf::OnTriggerExit2D,                      \
                                         &EngineSelf::OnCollisionEnter2D,                   \
                                         &EngineSelf::OnCollisionExit2D);                   \
    }

/// Inside a component class body: names the type for content and the log.
#define ENGINE_COMPONENT(Type)              \
    const char* TypeName() const override { \
        return #Type;                       \
    }                                       \
    ENGINE_COMPONENT_FRAME_HOOKS

/// In the component's .cpp file: registers the type under its name.
#define ENGINE_REGISTER_COMPONENT(Type)                                                \
    [[maybe_unused]] static const bool kEngineComponent_##Type =                       \
        ::engine::ComponentRegistry::Register(                                         \
            #Type, []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); }, \
            typeid(Type))

/// As ENGINE_COMPONENT, with a content name that differs from the C++ name ("Chest.Key").
#define ENGINE_COMPONENT_AS(Name)           \
    const char* TypeName() const override { \
        return Name;                        \
    }                                       \
    ENGINE_COMPONENT_FRAME_HOOKS

/// As ENGINE_REGISTER_COMPONENT, under the given content name.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                       \
    [[maybe_unused]] static const bool kEngineComponent_##Type =                       \
        ::engine::ComponentRegistry::Register(                                         \
            Name, []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); }, \
            typeid(Type))
