/*
 * Walks an object tree depth first and builds one ordered JSON node per object. Node recurses
 * through the transform's children and passes the same root down, so references at any depth are
 * written from that root. SaveFields fills a component's fields by running its Visit with a
 * SaveVisitor bound to the result.
 */
#include "engine/content/template_saver.h"

#include "engine/content/object_path.h"
#include "engine/content/save_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/scene_object.h"

namespace engine {

using nlohmann::ordered_json;

namespace {
ordered_json Node(const SceneObject& obj, const SceneObject& root) {
    ordered_json n = ordered_json::object();
    n["name"] = obj.Name();
    if (obj.Tag() != "Untagged") n["tag"] = obj.Tag();
    if (!obj.ActiveSelf()) n["active"] = false;
    const Transform& t = obj.GetTransform();
    // nlohmann reads a list of pairs that each start with a string as an object; {x, y} starts
    // with a number, so it stays an array.
    n["transform"] = {
        {"position", {SaveVisitor::ShortestDouble(t.LocalPosition().x), SaveVisitor::ShortestDouble(t.LocalPosition().y)}},
        {"rotation", SaveVisitor::ShortestDouble(t.LocalRotation())},
        {"scale", {SaveVisitor::ShortestDouble(t.LocalScale().x), SaveVisitor::ShortestDouble(t.LocalScale().y)}}};
    ordered_json comps = ordered_json::array();
    for (const auto& c : obj.Components()) {
        // A component that is no longer alive can still be in the list and must not be saved; dead
        // children are skipped below for the same reason.
        if (!c->Alive()) continue;
        ordered_json e = {{"type", ComponentRegistry::NameOf(*c)}, {"enabled", c->Enabled()}};
        ordered_json fields = TemplateSaver::SaveFields(*c, &root);
        if (!fields.empty()) e["fields"] = std::move(fields);
        comps.push_back(std::move(e));
    }
    if (!comps.empty()) n["components"] = std::move(comps);
    ordered_json kids = ordered_json::array();
    for (const Transform* ch : t.Children())
        if (ch->Owner().Alive()) kids.push_back(Node(ch->Owner(), root));
    if (!kids.empty()) n["children"] = std::move(kids);
    return n;
}
}  // namespace

ordered_json TemplateSaver::Save(const SceneObject& root) { return Node(root, root); }

// dump throws when a string in the tree is not valid UTF-8.
std::string TemplateSaver::SaveText(const SceneObject& root) { return Save(root).dump(2); }

ordered_json TemplateSaver::SaveFields(Component& c, const SceneObject* scopeRoot) {
    ordered_json out = ordered_json::object();
    SaveVisitor v(out, scopeRoot, ObjectPath::Display(c.Owner()) + " " + ComponentRegistry::NameOf(c));
    c.Visit(v);
    return out;
}

}  // namespace engine
