#pragma once
// Readable names of C++ types for content errors and tools.
#include <string>
#include <typeinfo>

namespace engine {

class TypeNames {
public:
    /// "SceneObject", a registered component or kind name, else the demangled C++ name
    /// without its namespaces ("ISequence").
    static std::string Of(const std::type_info& type);
};

}  // namespace engine
