#pragma once
// The registry of polymorphic kinds: the concrete types that a std::unique_ptr<Base> field
// (sequence steps, chest templates, store tiles) or an asset file may hold, by name.
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class FieldVisitor;

/// Polymorphic kinds of one base type, by name. Register with ENGINE_REGISTER_KIND.
class KindRegistry {
public:
    using Factory = void* (*)();
    using VisitFn = void (*)(void* obj, FieldVisitor& v);
    struct Entry {
        std::string name;
        const std::type_info* base;
        const std::type_info* type;
        Factory create;  // returns a new default Base* as void*
        VisitFn visit;   // visits the fields of a Base* given as void*
    };
    /// Adds a kind; returns true so it can seed a static. A name or type registered twice
    /// for one base is logged as an error and the first registration stays.
    static bool Register(Entry e);
    /// The kind named `kind` of `base`, or nullptr.
    static const Entry* Find(const std::type_info& base, const std::string& kind);
    /// The kind of `base` whose concrete type is `type`, or nullptr when unregistered.
    static const Entry* FindByType(const std::type_info& base, const std::type_info& type);
    /// Every kind of `base`, sorted by name.
    static std::vector<const Entry*> KindsOf(const std::type_info& base);
};

}  // namespace engine

/// Registers Derived as the polymorphic kind `Name` of Base. Use once in a .cpp file.
#define ENGINE_REGISTER_KIND(Base, Derived, Name)                                            \
    [[maybe_unused]] static const bool kEngineKind_##Derived =                              \
        ::engine::KindRegistry::Register(                                                    \
            {Name, &typeid(Base), &typeid(Derived),                                          \
             []() -> void* { return static_cast<Base*>(new Derived()); },                    \
             [](void* o, ::engine::FieldVisitor& v) {                                        \
                 static_cast<Derived*>(static_cast<Base*>(o))->Visit(v);                     \
             }})
