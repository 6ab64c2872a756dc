#pragma once
// SingletonSceneObject<T>: a component that exists once for the whole run and survives
// scene loads. Asking for the instance before it exists creates it from the template
// "Prefabs/Scripts/<T's full name>" in the resource store.
//
// T derives from SingletonSceneObject<T> and names itself with
//   static constexpr const char* kFullTypeName = "MainManager";
// (a dotted name such as "Game.Level.Manager" maps to the path "Prefabs/Scripts/Game/Level/Manager").
#include <exception>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "game/foundation/logger.h"

namespace kelvane {

template <typename T>
class SingletonSceneObject : public engine::Component {
public:
    /// The registered instance, created from its template on first use; empty when the
    /// template is missing.
    static T* Instance() {
        (void)s_resetRegistered;
        if (!s_instance) InitInstance();
        return s_instance.Get();
    }
    /// The registered instance or nothing; never creates one.
    static T* TryInstance() { return s_instance.Get(); }

    /// Creates the instance from its template unless one is registered. A missing template
    /// is silent: Instance() then stays empty.
    static void InitInstance() {
        if (s_instance) return;
        engine::SceneObject* proto = engine::ResourceStore::Load(GetPathToTemplate());
        if (!proto) return;
        engine::SceneObject* copy = engine::Instantiate(proto, nullptr, true);
        // The copy registered itself while it woke; name it after the type.
        if (copy && copy->Alive()) copy->SetName(T::kFullTypeName);
    }

    /// Runs DeInit on the instance and destroys its object at once; nothing when none.
    static void FreeInstance() {
        T* inst = s_instance.Get();
        if (!inst) return;
        static_cast<SingletonSceneObject*>(inst)->DeInit();  // virtual: T's own DeInit
        s_deiniting = true;
        engine::SceneObject::DestroyImmediate(&inst->Owner());
        s_deiniting = false;
    }

    /// The template's T without creating any object; nullptr when the template is missing.
    static T* GetComponentOnly() {
        return engine::ResourceStore::LoadComponent<T>(GetPathToTemplate());
    }

    /// "Prefabs/Scripts/" followed by T's full name with every "." replaced by "/".
    static std::string GetPathToTemplate() {
        std::string name = T::kFullTypeName;
        for (char& c : name)
            if (c == '.') c = '/';
        return std::string(PathToTemplates) + name;
    }

    /// Creation step: the first object of the type becomes the instance and is kept across
    /// scene loads; a second one destroys its own object at once.
    void Awake() override {
        (void)s_resetRegistered;
        if (!s_instance) {
            engine::SceneObject::DontDestroyOnLoad(&Owner());
            Init();
        } else if (s_instance.Get() != this) {
            engine::SceneObject::DestroyImmediate(&Owner());
        }
    }

    /// Destruction step: logs the object's name, then runs DeInit unless FreeInstance
    /// already did. An error from DeInit is logged and passed on.
    void OnDestroy() override {
        Logger::Log(Name());
        if (s_deiniting) return;
        if (s_instance.Get() != this) return;  // a destroyed duplicate: nothing to undo
        try {
            DeInit();
        } catch (const std::exception& e) {
            Logger::Log(std::string("Исключение: ") + e.what());
            throw;
        }
    }

protected:
    static constexpr const char* PathToTemplates = "Prefabs/Scripts/";

    /// Registers this object as the instance.
    virtual void Init() { s_instance.Reset(static_cast<T*>(this)); }
    /// Clears the registration if it is this object; always clears the de-init flag.
    virtual void DeInit() {
        if (s_instance.Get() == this) s_instance.Reset();
        s_deiniting = false;
    }

private:
    static inline engine::Ref<T> s_instance;
    static inline bool s_deiniting = false;
    static inline const bool s_resetRegistered = engine::Statics::Register([] {
        s_instance.Reset();
        s_deiniting = false;
    });
};

}  // namespace kelvane
