#include "engine/content/object_path.h"

#include <charconv>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Parents with fewer children are searched directly.
constexpr std::size_t kIndexFrom = 8;

// The child of parent named by one path part, or nullptr.
SceneObject* Child(const Transform& parent, std::string_view part, ObjectPath::ChildIndex* index) {
    if (index && parent.Children().size() >= kIndexFrom) {
        if (SceneObject* c = index->Find(parent.Owner(), part)) return c;
    } else {
        for (Transform* c : parent.Children())
            if (c->Owner().Name() == part) return &c->Owner();
    }
    std::size_t hash = part.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= part.size()) return nullptr;
    int k = 0;
    auto [end, ec] = std::from_chars(part.data() + hash + 1, part.data() + part.size(), k);
    if (ec != std::errc() || end != part.data() + part.size() || k < 1) return nullptr;
    std::string_view name = part.substr(0, hash);
    for (Transform* c : parent.Children())
        if (c->Owner().Name() == name && --k == 0) return &c->Owner();
    return nullptr;
}

SceneObject* Walk(SceneObject* cur, std::string_view path, ObjectPath::ChildIndex* index) {
    while (cur && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = Child(cur->GetTransform(), part, index);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // a trailing '/' names nothing
    }
    return cur;
}

// The part that names obj among its siblings.
std::string PartOf(const SceneObject& obj, const std::vector<Transform*>& siblings) {
    int index = 0, same = 0;
    for (Transform* s : siblings) {
        if (s->Owner().Name() != obj.Name()) continue;
        ++same;
        if (&s->Owner() == &obj) index = same;
    }
    if (index <= 1) return obj.Name();
    return obj.Name() + "#" + std::to_string(index);
}
}  // namespace

SceneObject* ObjectPath::ChildIndex::Find(const SceneObject& parent, std::string_view name) {
    auto [it, fresh] = _byParent.try_emplace(&parent);
    if (fresh) {
        // The first child of each name, as the direct search would find it.
        const auto& children = parent.GetTransform().Children();
        it->second.reserve(children.size());
        for (Transform* c : children) it->second.try_emplace(c->Owner().Name(), &c->Owner());
    }
    auto found = it->second.find(name);
    return found == it->second.end() ? nullptr : found->second;
}

SceneObject* ObjectPath::Resolve(SceneObject& root, const std::string& path, ChildIndex* index) {
    if (path.empty() || path == ".") return &root;
    return Walk(&root, path, index);
}

SceneObject* ObjectPath::ResolveAmong(const std::vector<SceneObject*>& roots, const std::string& path,
                                      ChildIndex* index) {
    if (path.empty() || path == ".") return nullptr;
    std::string_view p(path);
    std::size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    // The roots act as the children of a virtual root.
    SceneObject* root = nullptr;
    for (SceneObject* r : roots)
        if (r && r->Name() == first) {
            root = r;
            break;
        }
    if (!root) {
        std::size_t hash = first.rfind('#');
        int k = 0;
        if (hash != std::string_view::npos &&
            std::from_chars(first.data() + hash + 1, first.data() + first.size(), k).ptr ==
                first.data() + first.size() &&
            k >= 1) {
            for (SceneObject* r : roots)
                if (r && r->Name() == first.substr(0, hash) && --k == 0) {
                    root = r;
                    break;
                }
        }
    }
    if (!root || slash == std::string_view::npos) return root;
    if (slash + 1 >= p.size()) return nullptr;
    return Walk(root, p.substr(slash + 1), index);
}

bool ObjectPath::Of(const SceneObject& root, const SceneObject& obj, std::string& out) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &obj; o != &root; ) {
        chain.push_back(o);
        const Transform* parent = o->GetTransform().Parent();
        if (!parent) return false;
        o = &parent->Owner();
    }
    out.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += PartOf(**it, (*it)->GetTransform().Parent()->Children());
    }
    return true;
}

std::string ObjectPath::Display(const SceneObject& obj) {
    std::string out = obj.Name();
    for (const Transform* t = obj.GetTransform().Parent(); t; t = t->Parent())
        out = t->Owner().Name() + "/" + out;
    return out;
}

}  // namespace engine
