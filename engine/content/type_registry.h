#pragma once
// The registry of component types by name, for the template loader and the tools.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    /// Adds a type; returns true so it can seed a static. A second name is an error.
    static bool Register(const char* name, Factory factory);
    /// Builds a new default component of the named type; nullptr when unknown.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine

/// Inside a component class body: names the type for content and the log.
#define ENGINE_COMPONENT(Type) \
    const char* TypeName() const override { return #Type; }

/// In the component's .cpp file: registers the type under its name.
#define ENGINE_REGISTER_COMPONENT(Type)                                          \
    static const bool kEngineComponent_##Type = ::engine::ComponentRegistry::Register( \
        #Type, []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); })

/// As ENGINE_COMPONENT, with a content name that differs from the C++ name ("Chest.Key").
#define ENGINE_COMPONENT_AS(Name) \
    const char* TypeName() const override { return Name; }

/// As ENGINE_REGISTER_COMPONENT, under the given content name.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                 \
    static const bool kEngineComponent_##Type = ::engine::ComponentRegistry::Register( \
        Name, []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); })
