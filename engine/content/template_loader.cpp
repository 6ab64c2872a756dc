/*
 * Builds object trees from the JSON of templates and scenes. Parse turns text into a document, and
 * a Builder walks it in two passes: it first creates objects and components and queues their field
 * blocks in _pending, then ApplyFields loads the blocks. The passes are split so that a reference
 * can name an object or component that comes later in the file. The first fault stops the build,
 * is stored in the caller's ContentError, and has everything built so far destroyed. Putting
 * finished roots into a scene is left to the caller.
 */
#include "engine/content/template_loader.h"

#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/content_path.h"
#include "engine/content/load_visitor.h"
#include "engine/content/object_cloner.h"
#include "engine/content/object_path.h"
#include "engine/content/reference_scope.h"
#include "engine/content/resource_store.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper trees are refused: the builder recurses once per level.
constexpr int kMaxDepth = 128;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Gives a template's root its default name. Only the last extension goes: "a/Boss.v2.json" gives
// "Boss.v2". A dot in first place is kept, so ".json" stays whole, and an empty name becomes
// "Object".
std::string FileStem(const std::string& file) {
    std::size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string("Object") : name;
}

// Where a node sits in its parent's list, for faults found before its name is known.
struct Slot {
    const char* key = nullptr;  // "children"; "" for a scene's root list; nullptr for a file's root
    std::size_t index = 0;
    // With key "children" and index 2 this gives "children[2]". A scene's root list has an empty
    // key and gives "[2]"; a file's root sits in no list and gives an empty text.
    std::string Text() const {
        if (!key) return {};
        std::string out = key;
        out += '[';
        out += std::to_string(index);
        out += ']';
        return out;
    }
};

// The keys of one object node, found in one pass over it.
struct NodeKeys {
    // These point into the document, which must outlive them; null means the key is absent.
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* active = nullptr;
    const json* transform = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* templ = nullptr;
    const json* overrides = nullptr;
    const std::string* badPlain = nullptr;   // first key a plain node may not have
    const std::string* badNested = nullptr;  // first key a nested template may not have

    explicit NodeKeys(const json& node) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            std::string_view k = it.key();  // views compare lengths first: cheap per key
            const json* v = &*it;
            // A key can be allowed in one kind of node and not in the other, and the kind is known
            // only after all keys are seen, so both verdicts are kept. With "components" and
            // "template" together, badNested is "components" and badPlain stays null. The json
            // type keeps keys sorted, so the first bad key is the first by name, not by place in
            // the file.
            bool plain = true, nested = true;
            if (k == "name") name = v;
            else if (k == "tag") tag = v;
            else if (k == "active") active = v;
            else if (k == "transform") transform = v;
            else if (k == "components") components = v, nested = false;
            else if (k == "children") children = v, nested = false;
            else if (k == "template") templ = v;
            else if (k == "overrides") overrides = v, plain = false;
            else plain = nested = false;
            if (!plain && !badPlain) badPlain = &it.key();
            if (!nested && !badNested) badNested = &it.key();
        }
    }
};

// Builds the objects of one template or scene file and resolves its references. Messages
// are composed only on a fault: building a board must not pay for them.
class Builder final : public ReferenceScope {
public:
    // Both arguments are kept as references, so the file name and the error must outlive the
    // builder.
    Builder(const std::string& file, ContentError& err) : _file(file), _err(err) {}

    // Template file: one root node.
    SceneObject* BuildTemplate(const json& doc) {
        if (!doc.is_object()) {
            Fail("", "", "expected an object node {\"name\": ..., \"components\": [...]}, got " +
                             ContentError::Describe(doc));
            return nullptr;
        }
        SceneObject* root = Node(doc, nullptr, FileStem(_file), Slot{}, 0);
        // The root must be in _roots before the fields are applied, since FindObject searches
        // there when a field holds a reference.
        if (root) _roots.push_back(root);
        if (!root || !ApplyFields()) {
            DestroyAll();
            return nullptr;
        }
        return root;
    }

    // Scene file: an array of root nodes.
    bool BuildScene(const json& doc, std::vector<SceneObject*>& out) {
        // Makes FindObject search among all roots, so a reference can lead from one root object to
        // another.
        _scene = true;
        if (!doc.is_array()) {
            Fail("", "", "expected an array of root objects, got " + ContentError::Describe(doc));
            return false;
        }
        for (std::size_t i = 0; i < doc.size(); ++i) {
            SceneObject* r = Node(doc[i], nullptr, "Object", Slot{"", i}, 0);
            if (!r) {
                DestroyAll();
                return false;
            }
            _roots.push_back(r);
        }
        if (!ApplyFields()) {
            DestroyAll();
            return false;
        }
        // The caller's list is set only on success; after a fault it is as it was.
        out = _roots;
        return true;
    }

    // Serves the references met in ApplyFields, when _roots is complete. In a template the path is
    // resolved from its one root, in a scene among the list of roots.
    SceneObject* FindObject(const std::string& path) const override {
        if (_scene) return ObjectPath::ResolveAmong(_roots, path, &_index);
        return _roots.empty() ? nullptr : ObjectPath::Resolve(*_roots.front(), path, &_index);
    }

    // The object is part of the key, so two objects may use the same id. Only ComponentNode enters
    // ids, so components copied from a nested template are not found here.
    Component* FindById(const SceneObject& obj, const std::string& id) const override {
        auto it = _ids.find({&obj, id});
        return it == _ids.end() ? nullptr : it->second;
    }

private:
    // A field block waiting for ApplyFields. Its pointers are borrowed: the component from its
    // object, the fields from the document and the type name from the registry entry.
    struct Pending {
        Component* component;
        const json* fields;
        const char* type;  // the registered name, for messages
    };

    // Records the first fault; returns false for `return Fail(...)`.
    bool Fail(std::string object, std::string field, std::string message) {
        if (_err.Failed()) return false;
        _err.file = _file;
        _err.object = std::move(object);
        _err.field = std::move(field);
        _err.message = std::move(message);
        return false;
    }

    // Undoes a failed build. Finished roots are in _roots, and at most one unfinished root is in
    // _building. A root must not be in both, or it would be destroyed twice.
    void DestroyAll() {
        for (SceneObject* r : _roots) SceneObject::DestroyImmediate(r);
        _roots.clear();
        if (_building) SceneObject::DestroyImmediate(_building);
        _building = nullptr;
    }

    // Display path of a node about to be built under parent.
    static std::string Where(SceneObject* parent, const std::string& name) {
        return parent ? ObjectPath::Display(*parent) + "/" + name : name;
    }

    // Builds one node (and its subtree) under parent; nullptr on a fault. `slot` names the
    // node's place for faults found before its name is known ("children[2]").
    SceneObject* Node(const json& node, SceneObject* parent, const std::string& defaultName,
                      Slot slot, int depth) {
        auto parentPath = [parent] { return parent ? ObjectPath::Display(*parent) : std::string(); };
        if (!node.is_object()) {
            Fail(parentPath(), slot.Text(), "expected an object node, got " + ContentError::Describe(node));
            return nullptr;
        }
        // A root has depth 0, so a node at depth 128 is still built and one at 129 is refused.
        if (depth > kMaxDepth) {
            Fail(parentPath(), slot.Text(), "objects nested more than " + std::to_string(kMaxDepth) + " deep");
            return nullptr;
        }
        NodeKeys keys(node);
        std::string name = defaultName;
        if (keys.name) {
            if (!keys.name->is_string()) {
                Fail(parentPath(), slot.key ? slot.Text() + ".name" : "name",
                     "expected a string, got " + ContentError::Describe(*keys.name));
                return nullptr;
            }
            name = keys.name->get<std::string>();
        }
        // The template key decides the kind of node, so it is tested before badPlain; Nested
        // checks badNested itself.
        if (keys.templ) return Nested(keys, parent, name);
        if (keys.badPlain) {
            Fail(Where(parent, name), "",
                 "unknown key " + Quoted(*keys.badPlain) +
                     " (expected name, tag, active, transform, components, children or template)");
            return nullptr;
        }
        SceneObject* obj = SceneObject::CreateDetached(name, parent ? &parent->GetTransform() : nullptr);
        // Only a root is recorded. Children hang under it, so DestroyAll reaches a half-built tree
        // through this one pointer, and the early returns below need no cleanup of their own.
        if (!parent) _building = obj;
        if (!Header(keys, *obj, false)) return nullptr;

        if (const json* list = keys.components) {
            if (!list->is_array()) {
                Fail(ObjectPath::Display(*obj), "components",
                     "expected an array, got " + ContentError::Describe(*list));
                return nullptr;
            }
            obj->ReserveComponents(list->size());
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!ComponentNode((*list)[i], *obj, i)) return nullptr;
        }
        if (const json* list = keys.children) {
            if (!list->is_array()) {
                Fail(ObjectPath::Display(*obj), "children",
                     "expected an array, got " + ContentError::Describe(*list));
                return nullptr;
            }
            obj->GetTransform().ReserveChildren(list->size());
            // A child without a name is called "Object"; a fault found before its name is read is
            // placed by its slot, such as "children[2]".
            for (std::size_t i = 0; i < list->size(); ++i)
                if (!Node((*list)[i], obj, "Object", Slot{"children", i}, depth + 1)) return nullptr;
        }
        // From here the caller holds the finished root and adds it to _roots, which replaces
        // _building as the way DestroyAll finds it.
        if (!parent) _building = nullptr;
        return obj;
    }

    // tag, active and transform of a node; `partial` keeps what the keys do not give.
    bool Header(const NodeKeys& keys, SceneObject& obj, bool partial) {
        auto where = [&obj] { return ObjectPath::Display(obj); };
        if (const json* tag = keys.tag) {
            if (!tag->is_string())
                return Fail(where(), "tag", "expected a string, got " + ContentError::Describe(*tag));
            obj.SetTag(tag->get<std::string>());
        }
        if (const json* active = keys.active) {
            if (!active->is_boolean())
                return Fail(where(), "active",
                            "expected true or false, got " + ContentError::Describe(*active));
            obj.SetActive(active->get<bool>());
        }
        // Without a transform key nothing is touched, so a copied template keeps the placement it
        // was cloned with.
        if (!keys.transform) return true;
        const json& t = *keys.transform;
        if (!t.is_object())
            return Fail(where(), "transform", "expected an object, got " + ContentError::Describe(t));
        Transform& tr = obj.GetTransform();
        // A plain node starts from no offset, no rotation and scale 1, and its keys then replace
        // parts of that. A copied template keeps its own values: if it is scaled to [2, 2] and the
        // node gives only "position", the scale stays [2, 2].
        if (!partial) {
            tr.SetLocalPosition({0, 0});
            tr.SetLocalRotation(0);
            tr.SetLocalScale({1, 1});
        }
        // The test is made after narrowing to float: 1e39 is finite as a double but too large for
        // a float, and is refused.
        auto number = [](const json& j, float& out) {
            if (!j.is_number()) return false;
            double d = j.get<double>();
            out = static_cast<float>(d);
            return std::isfinite(out);
        };
        for (auto k = t.begin(); k != t.end(); ++k) {
            const json& v = *k;
            std::string_view key = k.key();
            if (key == "position") {
                Vector2 p;
                if (!v.is_array() || v.size() != 2 || !number(v[0], p.x) || !number(v[1], p.y))
                    return Fail(where(), "transform.position", "expected [x, y], got " + ContentError::Describe(v));
                tr.SetLocalPosition(p);
            } else if (key == "rotation") {
                float r = 0;
                if (!number(v, r))
                    return Fail(where(), "transform.rotation",
                                "expected a number of degrees, got " + ContentError::Describe(v));
                tr.SetLocalRotation(r);
            } else if (key == "scale") {
                Vector2 s;
                // One number scales both axes: 2 gives {2, 2}. For an array this first test fails
                // without writing to s, and the pair is read instead.
                if (number(v, s.x)) {
                    s.y = s.x;
                } else if (!v.is_array() || v.size() != 2 || !number(v[0], s.x) || !number(v[1], s.y)) {
                    return Fail(where(), "transform.scale", "expected [x, y] or a number, got " + ContentError::Describe(v));
                }
                tr.SetLocalScale(s);
            } else {
                return Fail(where(), "transform",
                            "unknown key " + Quoted(k.key()) + " (expected position, rotation or scale)");
            }
        }
        return true;
    }

    // Creates one component, attaches it and leaves its fields for ApplyFields. Faults found
    // before the attach leave the object as it was; after it the object owns the component, and a
    // fault is undone by destroying the whole tree.
    bool ComponentNode(const json& c, SceneObject& obj, std::size_t i) {
        auto where = [&obj] { return ObjectPath::Display(obj); };
        auto slot = [i] { return Slot{"components", i}.Text(); };
        if (!c.is_object())
            return Fail(where(), slot(), "expected {\"type\": name, \"fields\": {...}}, got " + ContentError::Describe(c));
        const json *type = nullptr, *enabled = nullptr, *fields = nullptr, *id = nullptr;
        const std::string* bad = nullptr;
        for (auto k = c.begin(); k != c.end(); ++k) {
            std::string_view key = k.key();
            if (key == "type") type = &*k;
            else if (key == "enabled") enabled = &*k;
            else if (key == "fields") fields = &*k;
            else if (key == "id") id = &*k;
            else if (!bad) bad = &k.key();
        }
        // The type is checked before unknown keys are reported, so that their message can name the
        // component.
        if (!type || !type->is_string())
            return Fail(where(), slot() + ".type",
                        !type ? std::string("missing: every component names its type")
                              : "expected a type name, got " + ContentError::Describe(*type));
        const std::string& typeName = type->get_ref<const std::string&>();
        if (bad)
            return Fail(where(), slot(),
                        "unknown key " + Quoted(*bad) + " in component " + typeName +
                            " (expected type, enabled, fields or id)");
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeName);
        if (!entry) return Fail(where(), "", "unknown component type " + Quoted(typeName));
        // Until the attach this pointer owns the component, so a fault in "enabled" or "fields"
        // frees it on return.
        std::unique_ptr<Component> made = entry->create();
        if (enabled) {
            if (!enabled->is_boolean())
                return Fail(where(), slot() + ".enabled",
                            "expected true or false, got " + ContentError::Describe(*enabled));
            made->SetEnabled(enabled->get<bool>());
        }
        if (fields && !fields->is_object())
            return Fail(where(), slot() + ".fields",
                        "expected an object of fields, got " + ContentError::Describe(*fields));
        // The raw pointer stays usable after the move because the object now owns the component;
        // _ids and _pending refer to it by this pointer.
        Component* raw = obj.AttachComponent(std::move(made), false);
        if (id) {
            if (!id->is_string())
                return Fail(where(), slot() + ".id", "expected a string, got " + ContentError::Describe(*id));
            // emplace does not insert over an existing key, which is how a second use of an id on
            // the same object is noticed.
            if (!_ids.emplace(std::make_pair(&obj, id->get<std::string>()), raw).second)
                return Fail(where(), slot() + ".id",
                            "id " + Quoted(id->get<std::string>()) + " is used twice on this object");
        }
        // A component without a fields block is not queued, so ApplyFields does not visit it and
        // it keeps the state it was created with.
        if (fields) _pending.push_back({raw, fields, entry->name.c_str()});
        return true;
    }

    // Puts a copy of another template in the node's place. Name, header and overrides are applied
    // to the copy, so the prototype is not changed by this node.
    SceneObject* Nested(const NodeKeys& keys, SceneObject* parent, const std::string& name) {
        const json* path = keys.templ;
        if (!path->is_string()) {
            Fail(Where(parent, name), "template", "expected a template path, got " + ContentError::Describe(*path));
            return nullptr;
        }
        const std::string& p = path->get_ref<const std::string&>();
        ContentError inner;
        SceneObject* prototype = ResourceStore::LoadNested(p, inner);
        // The name for messages is the node's own if it gives one, otherwise the prototype's, and
        // the default if nothing loaded. That is why unknown keys are reported only after the
        // load.
        std::string where = Where(parent, keys.name || !prototype ? name : prototype->Name());
        if (!prototype) {
            // A fault inside the nested template keeps its own file and object, and the place of
            // the nesting is added to its message, so both ends are named. It is assigned directly
            // because Fail would overwrite the file with the outer one.
            if (inner.Failed()) {
                _err = inner;
                _err.message += " (in the template nested at " + _file + ": " + where + ")";
            } else {
                Fail(where, "template", "template " + Quoted(p) + " does not load (its error is logged above)");
            }
            return nullptr;
        }
        if (keys.badNested) {
            Fail(where, "",
                 "unknown key " + Quoted(*keys.badNested) +
                     " in a nested template (expected template, name, tag, active, transform or overrides)");
            return nullptr;
        }
        ObjectCloner cloner;
        SceneObject* copy = cloner.Clone(*prototype, parent ? &parent->GetTransform() : nullptr);
        // As in Node, only a root is recorded; a copy with a parent is reached through the tree
        // being built.
        if (!parent) _building = copy;
        // Without a name key no name is set, so the default passed to Node is not forced on the
        // copy.
        if (keys.name) copy->SetName(name);
        if (!Header(keys, *copy, true)) return nullptr;
        if (auto it = keys.overrides) {
            if (!it->is_array()) {
                Fail(where, "overrides", "expected an array, got " + ContentError::Describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!Override((*it)[i], *copy, i)) return nullptr;
        }
        if (!parent) _building = nullptr;
        return copy;
    }

    // Finds one component inside the copy and queues field values for it. They are loaded with all
    // others in ApplyFields, so an override can refer to objects of the outer file, even later
    // ones. Two overrides of one component are applied in list order.
    bool Override(const json& o, SceneObject& copy, std::size_t i) {
        std::string where = ObjectPath::Display(copy);
        std::string slot = "overrides[" + std::to_string(i) + "]";
        if (!o.is_object())
            return Fail(where, slot,
                        "expected {\"ref\": path, \"component\": type, \"fields\": {...}}, got " +
                            ContentError::Describe(o));
        std::string ref, type;
        int index = 0;
        const json* fields = nullptr;
        for (auto k = o.begin(); k != o.end(); ++k) {
            const json& v = *k;
            if (k.key() == "ref" || k.key() == "component") {
                if (!v.is_string())
                    return Fail(where, slot + "." + k.key(), "expected a string, got " + ContentError::Describe(v));
                (k.key() == "ref" ? ref : type) = v.get<std::string>();
            } else if (k.key() == "index") {
                // The upper bound, 1048576, keeps the later conversion to int in range. A whole
                // number too large for a signed 64-bit value turns negative in the conversion and
                // is refused by the test below 0.
                if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1 << 20)
                    return Fail(where, slot + ".index",
                                "expected a whole number from 0, got " + ContentError::Describe(v));
                index = v.get<int>();
            } else if (k.key() == "fields") {
                if (!v.is_object())
                    return Fail(where, slot + ".fields", "expected an object of fields, got " + ContentError::Describe(v));
                fields = &v;
            } else {
                return Fail(where, slot,
                            "unknown key " + Quoted(k.key()) + " (expected ref, component, index or fields)");
            }
        }
        if (type.empty()) return Fail(where, slot + ".component", "missing: the type of the component to change");
        // The path is resolved from the copy, not from the root of the outer file.
        SceneObject* target = ObjectPath::Resolve(copy, ref);
        if (!target) return Fail(where, slot + ".ref", "no object at path " + Quoted(ref) + " in the nested template");
        int seen = 0;
        for (const auto& c : target->Components()) {
            const ComponentRegistry::Entry* e = ComponentRegistry::EntryOf(*c);
            // The tests run left to right, so seen rises only for components of the right type.
            // With index 1 and two matches, the first compares 0 < 1 and is skipped; the second
            // compares 1 < 1 and is taken.
            if (!e || e->name != type || seen++ < index) continue;
            // An override without fields still needs its component to exist, but changes nothing.
            if (fields) _pending.push_back({c.get(), fields, e->name.c_str()});
            return true;
        }
        return Fail(ObjectPath::Display(*target), slot,
                    "no component " + type + (index ? " number " + std::to_string(index) + " (counting from 0)" : std::string()));
    }

    // Runs once the whole tree exists, so FindObject and FindById can answer for all of it. Blocks
    // are loaded in the order queued: a plain node's own components come before those of its
    // children.
    bool ApplyFields() {
        if (_pending.empty()) return true;
        ContentError err;
        // One visitor serves all blocks. Its constructor needs a block, so the first is passed
        // here and again to Restart in the loop; the empty check above keeps front() valid.
        LoadVisitor v(*_pending.front().fields, this, err, _pending.front().type);
        for (const Pending& p : _pending) {
            v.Restart(*p.fields, p.type);
            p.component->Visit(v);
            if (!v.Finish()) {
                // The visitor is given neither the file nor the object, so both are filled in here
                // before the error is passed on.
                err.file = _file;
                err.object = ObjectPath::Display(p.component->Owner());
                if (!_err.Failed()) _err = std::move(err);
                return false;
            }
        }
        return true;
    }

    const std::string& _file;
    ContentError& _err;
    bool _scene = false;
    // Finished roots in file order; FindObject searches them and BuildScene hands them out.
    std::vector<SceneObject*> _roots;
    SceneObject* _building = nullptr;  // the root under construction, destroyed on a fault
    std::vector<Pending> _pending;
    std::map<std::pair<const SceneObject*, std::string>, Component*> _ids;
    mutable ObjectPath::ChildIndex _index;  // names are fixed once fields are applied
};

}  // namespace

// The last two arguments of json::parse make it throw on bad input and skip comments in the text.
// A fault is caught and turned into err, and out then keeps its old value because the assignment
// is not reached.
bool TemplateLoader::Parse(std::string_view text, const std::string& file, json& out, ContentError& err) {
    try {
        out = json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at ..."
        if (std::size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        err = {file, "", "", "invalid JSON: " + what};
    } catch (const std::exception& e) {
        err = {file, "", "", std::string("the file cannot be read as JSON: ") + e.what()};
    }
    return false;
}

// The document can be local because the builder's pointers into it are used up before
// BuildDocument returns. A fault is returned in err and not logged here.
SceneObject* TemplateLoader::Build(std::string_view text, const std::string& file, ContentError& err) {
    json doc;
    if (!Parse(text, file, doc, err)) return nullptr;
    return BuildDocument(doc, file, err);
}

// The returned root is the caller's to destroy: the builder does not destroy it when it goes out
// of scope.
SceneObject* TemplateLoader::BuildDocument(const json& doc, const std::string& file, ContentError& err) {
    Builder b(file, err);
    return b.BuildTemplate(doc);
}

// A parse fault returns before any object is made and leaves roots as they were.
bool TemplateLoader::BuildScene(std::string_view text, const std::string& file,
                                std::vector<SceneObject*>& roots, ContentError& err) {
    json doc;
    if (!Parse(text, file, doc, err)) return false;
    return BuildSceneDocument(doc, file, roots, err);
}

// On success roots is replaced, not appended to. The document is taken as const, which lets
// SceneFileLoader pass one that its read-ahead listeners may still be reading on another thread.
bool TemplateLoader::BuildSceneDocument(const json& doc, const std::string& file,
                                        std::vector<SceneObject*>& roots, ContentError& err) {
    Builder b(file, err);
    return b.BuildScene(doc, roots);
}

// Unlike Build, this logs the fault itself, so a null result needs no further report from the
// caller.
SceneObject* TemplateLoader::LoadText(std::string_view text, const std::string& file) {
    ContentError err;
    SceneObject* root = Build(text, file, err);
    if (!root) Log::Error(err.Text());
    return root;
}

}  // namespace engine
