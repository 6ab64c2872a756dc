/*
 * Names a C++ type for messages: its registered component name if it has one, else the demangled
 * name cut after the last "::".
 */
#include "engine/content/type_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/content/type_registry.h"

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// "kelvane::ISequence" -> "ISequence"; names with template arguments are kept whole.
std::string WithoutNamespaces(const std::string& name) {
    // The last "::" may lie inside the arguments: "a::List<b::Item>" would be cut to "Item>".
    if (name.find('<') != std::string::npos) return name;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

std::string TypeNames::Of(const std::type_info& type) {
    if (const auto* e = ComponentRegistry::FindByType(type)) return e->name;
    return WithoutNamespaces(Demangle(type.name()));
}

}  // namespace engine
