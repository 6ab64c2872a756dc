#pragma once
// ReferenceScope: the objects that the references of one content file may name.
#include <string>

namespace engine {

class SceneObject;
class Component;

class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    /// The object at an object path of this file (see object_path.h), or nullptr.
    virtual SceneObject* FindObject(const std::string& path) const = 0;
    /// The component declared with this "id" on obj in this file, or nullptr.
    virtual Component* FindById(const SceneObject& obj, const std::string& id) const = 0;
};

}  // namespace engine
