#include "engine/content/instantiate.h"

#include "engine/content/resource_store.h"
#include "engine/core/log.h"

namespace engine {

namespace detail {
Object* InstantiateWithCopyOf(SceneObject& original, const Object* counterpartOf, Transform* parent,
                              bool keepLocal) {
    ObjectCloner cloner;
    SceneObject* copy = cloner.Clone(original);
    if (!keepLocal || !parent) {
        // The copy is a root for now, so its local placement is its world placement.
        Transform& st = original.GetTransform();
        Transform& dt = copy->GetTransform();
        dt.SetLocalPosition(st.Position());
        dt.SetLocalRotation(st.Rotation());
        dt.SetLocalScale(st.LossyScale());
    }
    Object* wanted = counterpartOf == &original ? copy : cloner.CopyOf(counterpartOf);
    Ref<Object> keep(wanted);  // a hook may destroy it while the copy wakes
    SceneObject::EnterScene({copy}, parent, keepLocal);
    return keep.Get();
}
}  // namespace detail

SceneObject* Instantiate(SceneObject* original, Transform* parent, bool keepLocal) {
    if (!original) {
        Log::Error("Instantiate: nothing to copy");
        return nullptr;
    }
    return static_cast<SceneObject*>(detail::InstantiateWithCopyOf(*original, original, parent, keepLocal));
}

SceneObject* InstantiateFromPath(const std::string& path, Transform* parent, bool keepLocal) {
    SceneObject* prototype = ResourceStore::Load(path);
    return prototype ? Instantiate(prototype, parent, keepLocal) : nullptr;
}

}  // namespace engine
