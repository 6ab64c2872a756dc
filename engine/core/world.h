#pragma once
// World: the objects, the loaded scenes and one frame of play.
//
// One frame (World::Frame):
//   frame hooks (input) -> pending Start() calls -> fixed steps for the accumulated time
//   (each: FixedUpdate, physics hook, contact delivery inside the hook) -> Update ->
//   routines -> LateUpdate -> main-thread work hooks (ads, queued calls) -> scene loads
//   -> end-of-frame destruction -> render hook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Component;
class Scene;

/// Status of an asynchronous scene load or unload.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
};

/// A loaded scene: a named set of root objects.
class Scene {
public:
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class World;
    friend struct WorldAccess;
    std::string _name;
    bool _loaded = false;
    bool _persistent = false;  // the keep-across-loads scene
};

/// Where in the frame a hook runs.
enum class FramePhase {
    Input,         // first: events and scripted input
    FixedStep,     // once per fixed step, after FixedUpdate (physics step + contacts)
    MainThread,    // after LateUpdate: queued work from other threads
    Render,        // last: draw and present
};

class World {
public:
    /// Clears every object, scene, routine, hook and clock (tests and relaunch).
    static void Reset();

    /// Runs one frame of the given real duration (seconds).
    static void Frame(float unscaledDelta);

    /// Registers a hook; the returned id removes it. FixedStep hooks get the step. A hook
    /// added while hooks run is first called at the phase's next run.
    static int AddHook(FramePhase phase, std::function<void(float)> fn);
    /// Removes a hook, also from inside a hook: it is not called again, a running one
    /// finishes, and its function (with what it holds) goes as soon as it is not running.
    static void RemoveHook(int id);

    /// Runs a function on the main thread at the next MainThread phase. Thread-safe.
    static void Post(std::function<void()> fn);

    // Scenes ----------------------------------------------------------------
    /// Loads the named scene's objects as the loader builds them. Returns the scene.
    using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;
    static void SetSceneLoader(SceneLoader loader);
    /// Loads a scene at once (non-additive unloads the other scenes first).
    static Scene* LoadScene(const std::string& name, bool additive = false);
    /// Loads at the end of the current frame; the operation is done after it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          bool additive = true);
    /// Unloads the scene with all its objects (end of the current frame).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    static std::vector<Scene*> LoadedScenes();
    /// The scene of objects kept across loads.
    static Scene* PersistentScene();

    // Objects ---------------------------------------------------------------
    static void ForEachObject(const std::function<void(SceneObject&)>& fn);
    static std::size_t ObjectCount();
    /// Runs end-of-frame destruction now (tests).
    static void FlushDestroyed();

    // Routines --------------------------------------------------------------
    static RoutineHandle StartRoutine(Component& owner, Routine routine);
    static void StopRoutine(Component& owner, RoutineHandle h);
    static void StopRoutines(Component& owner);
    static int CountRoutines(const Component& owner);

    // Application notices ---------------------------------------------------
    static void SendApplicationFocus(bool hasFocus);
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();
    /// Destroys every object at once, as at shutdown.
    static void DestroyAll();

private:
    friend class SceneObject;
    friend class Component;
    static void Register(SceneObject* obj, std::unique_ptr<SceneObject> owned);
    static void QueueDestroy(SceneObject* obj);
    static void QueueDestroy(Component* c);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    static void DestroyObjectNow(SceneObject* obj);
    static void DestroyComponentNow(Component* c);
    static std::unique_ptr<SceneObject> TakeOwnership(SceneObject* obj);
    /// Runs the loads and unloads queued for the end of the frame.
    static void RunSceneOps();
    /// Runs the end of the frame's loads and unloads, destruction and list compaction, in
    /// that order; the frame calls it only when any of them was asked for.
    static void FinishFrameWork();

public:
    /// Marks a stretch in which engine code walks objects and calls their hooks. Objects
    /// and components destroyed at once inside it are dead at once (handles read empty,
    /// notices sent) but their memory is freed when the outermost walk ends, so the walk
    /// and the hook that is running never touch freed memory.
    class Walk {
    public:
        // Inline: the frame opens one around every phase.
        Walk() { ++s_walkDepth; }
        ~Walk() {
            if (--s_walkDepth == 0 && s_walkLeftovers) EndWalk();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };

private:
    static inline int s_walkDepth = 0;          // walks in progress
    static inline bool s_walkLeftovers = false;  // memory kept for the end of the walk
    /// Frees what the walks kept; called when the outermost one ends.
    static void EndWalk();
};

}  // namespace engine
