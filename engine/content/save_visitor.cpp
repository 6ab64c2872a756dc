/*
 * Writes declared fields into an ordered JSON tree, with field names as keys in visit order. A
 * visit call hands its value to Put, which places it in the container on top of the _frames stack.
 * Lists, records and polymorphic values push their own container, visit their contents and pop it
 * again. References become paths from the scope root; one that has no such path becomes null and
 * is logged and counted.
 */
#include "engine/content/save_visitor.h"

#include <charconv>
#include <cstdlib>

#include "engine/content/object_path.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

using nlohmann::ordered_json;

SaveVisitor::SaveVisitor(ordered_json& out, const SceneObject* scopeRoot, std::string where)
    : _scope(scopeRoot), _where(std::move(where)) {
    if (!out.is_object()) out = ordered_json::object();
    _frames.push_back(&out);
}

// Goes through text: to_chars finds the fewest digits that identify the float, and strtod reads
// them as a double. A plain cast of 0.1f would put 0.10000000149011612 in the JSON.
double SaveVisitor::ShortestDouble(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Inside an array the name is ignored and the value appended; inside an object the value replaces
// what name held. Callers push the returned reference as a frame. It stays valid because nothing
// is added to the parent while the child's frame is on top.
ordered_json& SaveVisitor::Put(const char* name, ordered_json value) {
    ordered_json& top = *_frames.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    ordered_json& slot = top[name];
    slot = std::move(value);
    return slot;
}

void SaveVisitor::Primitive(const char* name, PrimitivePtr p) {
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                Put(name, ShortestDouble(*v));
            } else if constexpr (std::is_same_v<T, Vector2>) {
                Put(name, ordered_json::array({ShortestDouble(v->x), ShortestDouble(v->y)}));
            } else if constexpr (std::is_same_v<T, Color>) {
                Put(name, ordered_json::array({ShortestDouble(v->r), ShortestDouble(v->g),
                                               ShortestDouble(v->b), ShortestDouble(v->a)}));
            } else {
                Put(name, *v);
            }
        },
        p);
}

void SaveVisitor::List(const char* name, ListAccess& list) {
    ordered_json& arr = Put(name, ordered_json::array());
    _frames.push_back(&arr);
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    _frames.pop_back();
}

void SaveVisitor::Record(const char* name, RecordAccess& rec) {
    ordered_json& obj = Put(name, ordered_json::object());
    _frames.push_back(&obj);
    rec.VisitFields(*this);
    _frames.pop_back();
}

void SaveVisitor::Reference(const char* name, ReferenceAccess& ref) {
    Object* target = ref.Get();
    if (!target) {
        Put(name, nullptr);
        return;
    }
    // A field that holds an object skips the component test and gets a bare path; a component is
    // located through its owner.
    auto* comp = ref.IsObject() ? nullptr : dynamic_cast<Component*>(target);
    auto* obj = comp ? &comp->Owner() : dynamic_cast<SceneObject*>(target);
    std::string path;
    if (!obj || !_scope || !ObjectPath::Of(*_scope, *obj, path)) {
        ++_unresolved;
        Log::Warning("save" + (_where.empty() ? std::string() : " of " + _where) + ": field \"" +
                     name + "\" refers outside the saved objects and is written as null");
        Put(name, nullptr);
        return;
    }
    if (!comp) {
        Put(name, path);
        return;
    }
    std::string type = ComponentRegistry::NameOf(*comp);
    // Counts the live components of the same type before comp: the third live one gets 2. The
    // first gets 0, and the key is then left out.
    int index = 0;
    for (const auto& c : obj->Components()) {
        if (c.get() == comp) break;
        if (c->Alive() && ComponentRegistry::NameOf(*c) == type) ++index;
    }
    ordered_json r = {{"ref", path}, {"component", type}};
    if (index > 0) r["index"] = index;
    Put(name, std::move(r));
}

void SaveVisitor::Path(const char* name, PathAccess& path) { Put(name, path.Path()); }

void SaveVisitor::Poly(const char* name, PolyAccess& poly) {
    if (!poly.HasValue()) {
        Put(name, nullptr);
        return;
    }
    std::string kind = poly.Kind();
    if (kind.empty()) {
        Log::Warning("save" + (_where.empty() ? std::string() : " of " + _where) + ": field \"" +
                     name + "\" holds an unregistered kind and is written as null");
        Put(name, nullptr);
        return;
    }
    // The kind goes in before the fields, and ordered_json keeps that order.
    ordered_json& obj = Put(name, ordered_json{{"kind", kind}});
    _frames.push_back(&obj);
    poly.VisitFields(*this);
    _frames.pop_back();
}

}  // namespace engine
