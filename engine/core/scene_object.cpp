#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene)
    : _name(std::move(name)), _scene(scene), _transform(*this) {}

SceneObject::~SceneObject() { Kill(); }

bool SceneObject::WalkActive() const {
    bool active = true;
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Owner()._activeSelf) {
            active = false;
            break;
        }
    _activeCached = active;
    _activeAt = s_activeChanges;
    return active;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    ActiveMayChange();
    bool now = ActiveInHierarchy();
    if (was != now) {
        PropagateActive(now);
    } else if (!active) {
        // Switched off by a hook while a parent is being switched off: the parent's walk
        // now skips this object, so whatever of it is still enabled is switched off here.
        PropagateActive(false);
    }
}

void SceneObject::PropagateActive(bool becomingActive) {
    World::Walk walk;
    // Walk in tree order; a child whose own flag is off does not change state.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (!Alive()) return;  // a hook destroyed this object
        Component* c = _components[i].get();
        if (!c->Alive() || !c->_enabled) continue;
        if (becomingActive) {
            if (!ActiveInHierarchy()) return;  // a hook switched us off again
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && !c->_enabledCalled && ActiveInHierarchy())
                World::EnableComponent(*c);
        } else if (c->_enabledCalled) {
            World::DisableComponent(*c);
        }
    }
    if (!Alive()) return;
    // Hooks may reparent or destroy children, so the walk goes over handles taken first.
    // Every walk keeps its handles on one shared stack above those of the walks it runs
    // within, and takes them off when it ends: switching a board on allocates nothing.
    // The stack is never destroyed: objects may still be switched off while statics go.
    static std::vector<Ref<SceneObject>>& kids = *new std::vector<Ref<SceneObject>>;
    const std::size_t base = kids.size();
    for (Transform* ch : _transform.Children()) kids.emplace_back(&ch->Owner());
    const std::size_t end = kids.size();
    for (std::size_t i = base; i < end; ++i) {
        SceneObject* o = kids[i].Get();  // by index: a nested walk may move the stack
        if (!o || !o->_activeSelf || !o->Alive()) continue;
        if (becomingActive && !o->ActiveInHierarchy()) continue;
        o->PropagateActive(becomingActive);
    }
    kids.resize(base);
}

void SceneObject::WakeTree() {
    if (ActiveInHierarchy()) PropagateActive(true);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    StateMayChange();  // an object in no scene is never active
    _scene = scene;
    for (Transform* ch : _transform.Children()) ch->Owner().SetSceneRecursive(scene);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c, bool wake) {
    Component* raw = c.get();
    raw->_owner = this;
    raw->_transform = &_transform;
    _components.push_back(std::move(c));
    if (wake && ActiveInHierarchy() && raw->_enabled) {
        World::Walk walk;
        raw->_awoken = true;
        raw->Awake();
        if (raw->_enabled && !raw->_enabledCalled && ActiveInHierarchy())
            World::EnableComponent(*raw);
    }
    return raw;
}

int SceneObject::ComponentIndex(const Component* c) const {
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (_components[i].get() == c) return static_cast<int>(i);
    return -1;
}

void SceneObject::Destroy(SceneObject* obj) {
    if (obj && obj->Alive()) World::QueueDestroy(obj);
}

void SceneObject::Destroy(Component* c) {
    if (c && c->Alive()) World::QueueDestroy(c);
}

void SceneObject::DestroyImmediate(SceneObject* obj) {
    if (obj && obj->Alive()) World::DestroyObjectNow(obj);
}

void SceneObject::DestroyImmediate(Component* c) {
    if (c && c->Alive()) World::DestroyComponentNow(c);
}

SceneObject* SceneObject::Find(const std::string& name) {
    SceneObject* found = nullptr;
    World::ForEachObject([&](SceneObject& o) {
        if (!found && o.ActiveInHierarchy() && o._name == name) found = &o;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(const std::string& tag) {
    SceneObject* found = nullptr;
    World::ForEachObject([&](SceneObject& o) {
        if (!found && o.ActiveInHierarchy() && o._tag == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    World::ForEachObject([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o._tag == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace engine
