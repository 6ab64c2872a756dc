#pragma once
// TemplateSaver: writes a live object tree (or a prototype) as a template file that the
// loader reads back: names, tags, active flags, placements, components with their fields,
// children. Nested templates are written out in full. References are paths from the root.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;
class Component;

class TemplateSaver {
public:
    /// The template node of root and its subtree.
    static nlohmann::ordered_json Save(const SceneObject& root);
    /// As Save, as indented text.
    static std::string SaveText(const SceneObject& root);
    /// The "fields" object of one component, references written from scopeRoot.
    static nlohmann::ordered_json SaveFields(Component& c, const SceneObject* scopeRoot);
};

}  // namespace engine
