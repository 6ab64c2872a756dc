#pragma once
// TemplateLoader: builds object trees from template and scene files.
//
// Template file (content/templates/**.json): one object node.
//   {
//     "name": "Ball", "tag": "Untagged", "active": true,
//     "transform": {"position": [0, 1.5], "rotation": 90, "scale": [1, 1]},
//     "components": [
//       {"type": "Ball", "enabled": true, "id": "main", "fields": {"_speed": 2.5}}
//     ],
//     "children": [ {"name": "Trail", ...}, {"template": "templates/coin", ...} ]
//   }
//   Every key is optional; the root's name defaults to the file's name, a child's to
//   "Object"; position 0, rotation 0 (degrees), scale 1 (a number scales both axes).
//   "id" names a component for references of this same file.
// Nested template (a child node, or the whole file):
//   {"template": "templates/coin", "name": "Coin2", "tag": ..., "active": ...,
//    "transform": {...only the keys given replace the template's},
//    "overrides": [{"ref": "Sprite", "component": "SpriteRenderer", "index": 0,
//                   "fields": {...}}]}
//   "ref" of an override is a path inside the nested copy ("" is its root).
// Field values (see FieldVisitor):
//   int, float, double: numbers; bool: true/false; string: "text"; enums: their int value;
//   Vector2: [x, y]; Color: [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa";
//   records: objects of their fields; lists: arrays; polymorphic: {"kind": "Name", fields...}
//   or null; template and asset references: path strings ("templates/ball",
//   "assets/skins/red") or "" for none.
//   References to objects of the same file: null for none; "Path/To/Child" ("" or "." is
//   the root) for a Ref<SceneObject>, or for a Ref<T> the first T on that object;
//   {"ref": "Path", "component": "TypeName", "index": 0} or {"ref": "Path", "id": "main"}
//   to pick one component. References always resolve from the root of the file they are
//   written in, also inside overrides. "Coin#2" is the second child named "Coin".
//   Keys that no field declares are errors.
// Scene file (content/scenes/NAME.json): an array of root object nodes or nested templates;
//   there, reference paths begin with a root's name.
// Errors name the file, the object path, the field and what was expected, e.g.
//   content/templates/ball.json: Ball/Trail: field "_time": expected a number, got "abc"
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/content_error.h"

namespace engine {

class SceneObject;

class TemplateLoader {
public:
    /// Parses JSON text (comments allowed); false with err naming the position on bad syntax.
    static bool Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                      ContentError& err);
    /// Builds a template file's tree in no scene (a prototype: never awake). Returns its
    /// root, or nullptr with err filled, leaving nothing behind. `file` is shown in errors;
    /// its name is the root's default name.
    static SceneObject* Build(std::string_view text, const std::string& file, ContentError& err);
    /// As Build, from a parsed document.
    static SceneObject* BuildDocument(const nlohmann::json& doc, const std::string& file,
                                      ContentError& err);
    /// Builds the root objects of a scene file in no scene, all fields set; false with err,
    /// leaving nothing behind.
    static bool BuildScene(std::string_view text, const std::string& file,
                           std::vector<SceneObject*>& roots, ContentError& err);
    /// As BuildScene, from a parsed document.
    static bool BuildSceneDocument(const nlohmann::json& doc, const std::string& file,
                                   std::vector<SceneObject*>& roots, ContentError& err);
    /// As Build, logging the error: for tools and fuzzing. The caller owns the result
    /// (SceneObject::DestroyImmediate).
    static SceneObject* LoadText(std::string_view text, const std::string& file);
};

}  // namespace engine
