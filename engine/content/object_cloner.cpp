#include "engine/content/object_cloner.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/content/field_copier.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
using Node = ObjectCloner::Scratch::Node;

// Working lists not lent out; the objects of the world are copied on one thread only.
// Never destroyed, so that a copy made while statics go still finds it.
std::vector<std::unique_ptr<ObjectCloner::Scratch>>& SparePool() {
    static auto& pool = *new std::vector<std::unique_ptr<ObjectCloner::Scratch>>;
    return pool;
}

void Collect(SceneObject& o, std::size_t parent, std::vector<Node>& out) {
    std::size_t self = out.size();
    out.push_back({&o, parent});
    for (Transform* ch : o.GetTransform().Children()) {
        SceneObject& c = ch->Owner();
        if (c.Alive() && !c.IsDestroying()) Collect(c, self, out);
    }
}
}  // namespace

ObjectCloner::ObjectCloner() {
    auto& pool = SparePool();
    if (pool.empty()) {
        _scratch = new Scratch;
    } else {
        _scratch = pool.back().release();
        pool.pop_back();
    }
    _map.SwapStorage(_scratch->pairs);
}

ObjectCloner::~ObjectCloner() {
    _map.SwapStorage(_scratch->pairs);
    SparePool().emplace_back(_scratch);
}

SceneObject* ObjectCloner::Clone(SceneObject& original, Transform* parent) {
    _map.Clear();
    std::vector<Node>& nodes = _scratch->nodes;
    nodes.clear();
    Collect(original, 0, nodes);

    // 1. Structure: objects in tree order with their components, all unwoken.
    std::vector<SceneObject*>& copies = _scratch->copies;
    copies.clear();
    copies.reserve(nodes.size());
    std::vector<std::pair<Component*, Component*>>& components = _scratch->components;
    components.clear();
    _map.Reserve(nodes.size() * 3);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SceneObject* src = nodes[i].original;
        Transform* copyParent = i == 0 ? parent : &copies[nodes[i].parent]->GetTransform();
        SceneObject* dst = SceneObject::CreateDetached(src->Name(), copyParent);
        copies.push_back(dst);
        _map.Add(src, dst);
        dst->SetTag(src->Tag());
        dst->SetActive(src->ActiveSelf());
        Transform& st = src->GetTransform();
        Transform& dt = dst->GetTransform();
        dt.SetLocalPosition(st.LocalPosition());
        dt.SetLocalRotation(st.LocalRotation());
        dt.SetLocalScale(st.LocalScale());
        dt.ReserveChildren(st.Children().size());
        dst->ReserveComponents(src->Components().size());
        for (const auto& c : src->Components()) {
            if (!c->Alive()) continue;
            const ComponentRegistry::Entry* e = ComponentRegistry::EntryOf(*c);
            if (!e) {
                Log::Error("copy of \"" + src->Name() + "\": component type " +
                           ComponentRegistry::NameOf(*c) + " is not registered and is left out");
                continue;
            }
            std::unique_ptr<Component> made = e->create();
            made->SetEnabled(c->Enabled());
            Component* raw = dst->AttachComponent(std::move(made), false);
            components.emplace_back(c.get(), raw);
        }
    }
    SceneObject* root = copies.front();
    for (auto& [src, dst] : components) _map.Add(src, dst);
    _map.Seal();

    // 2. Fields, now that every object a reference may name exists.
    for (auto& [src, dst] : components) FieldCopier::Copy(*src, *dst, _map);
    return root;
}

}  // namespace engine
