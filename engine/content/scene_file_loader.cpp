#include "engine/content/scene_file_loader.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/content/content_path.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

/// One scene file read and parsed, by the helper or by Load itself.
struct ReadScene {
    std::string name;
    std::string file;
    nlohmann::json doc;
    ContentError err;

    void Read() {
        std::string text, why;
        if (!ContentPath::ReadFile(file, text, why))
            err = {file, "", "", why};
        else
            TemplateLoader::Parse(text, file, doc, err);
    }
};

/// The scene read ahead; whichever thread begins first does the reading.
struct Ahead {
    std::mutex mutex;
    std::condition_variable done;
    std::condition_variable asked;  // a new scene waits for the helper
    enum class EState { NotStarted, Reading, Done } state = EState::NotStarted;
    std::shared_ptr<ReadScene> scene;
    // One helper for every read-ahead, started with the first: making a thread waits on
    // the dynamic loader's lock, which a library being loaded on another thread holds.
    bool helperStarted = false;
    std::vector<std::function<void(const nlohmann::json&)>> listeners;
    // Documents built into scenes, for the helper to free: a large one takes a while.
    std::vector<std::shared_ptr<ReadScene>> built;
    // The helper is at work (reading, running listeners or freeing); once stopped it takes
    // no more work, so that nothing it uses goes from under it as the program ends.
    bool busy = false;
    bool stopped = false;
    std::condition_variable idle;

    /// Reads unless another thread has begun; true when this call did the reading.
    static bool ReadIfFirst(Ahead& a, const std::shared_ptr<ReadScene>& scene) {
        {
            std::lock_guard lock(a.mutex);
            if (a.scene != scene || a.state != EState::NotStarted) return false;
            a.state = EState::Reading;
        }
        scene->Read();
        {
            std::lock_guard lock(a.mutex);
            if (a.scene == scene) a.state = EState::Done;
        }
        a.done.notify_all();
        return true;
    }
};

Ahead& TheAhead() {
    // Never destroyed: a helper may still be reading when static objects go.
    static auto* a = new Ahead();
    return *a;
}

/// The helper's life: reads each scene asked for that no one has begun, for good.
[[noreturn]] void ReadAheadHelper() {
    Ahead& a = TheAhead();
    for (;;) {
        std::shared_ptr<ReadScene> scene;
        std::vector<std::shared_ptr<ReadScene>> built;
        std::vector<std::function<void(const nlohmann::json&)>> listeners;
        {
            std::unique_lock lock(a.mutex);
            a.busy = false;
            a.idle.notify_all();
            a.asked.wait(lock, [&] {
                return !a.stopped &&
                       ((a.scene && a.state == Ahead::EState::NotStarted) || !a.built.empty());
            });
            a.busy = true;
            built.swap(a.built);
            if (a.state == Ahead::EState::NotStarted) scene = a.scene;
            listeners = a.listeners;
        }
        built.clear();  // outside the lock
        if (!scene || !Ahead::ReadIfFirst(a, scene) || scene->err.Failed()) continue;
        // The document is the scene's own and never changes after its read: the loader
        // only reads it too.
        for (const auto& listen : listeners) listen(scene->doc);
    }
}

/// The read-ahead of the scene file when there is one, taken out of the slot; null
/// otherwise.
std::shared_ptr<ReadScene> TakeAhead(const std::string& name, const std::string& file) {
    Ahead& a = TheAhead();
    std::shared_ptr<ReadScene> scene;
    {
        std::lock_guard lock(a.mutex);
        if (!a.scene || a.scene->name != name || a.scene->file != file) return nullptr;
        scene = a.scene;
    }
    Ahead::ReadIfFirst(a, scene);
    std::unique_lock lock(a.mutex);
    a.done.wait(lock, [&] { return a.scene != scene || a.state == Ahead::EState::Done; });
    a.scene.reset();
    a.state = Ahead::EState::NotStarted;
    return scene;
}

}  // namespace

void SceneFileLoader::Install() { World::SetSceneLoader(&SceneFileLoader::Load); }

void SceneFileLoader::ReadAhead(const std::string& name) {
    std::string why;
    if (!ContentPath::Check(name, why)) return;  // Load reports the bad name
    auto scene = std::make_shared<ReadScene>();
    scene->name = name;
    scene->file = ContentPath::FileOf(ContentPath::SceneKey(name));
    Ahead& a = TheAhead();
    {
        std::unique_lock lock(a.mutex);
        // A read in progress finishes first; its result is dropped for the newer scene.
        a.done.wait(lock, [&] { return a.state != Ahead::EState::Reading; });
        a.scene = scene;
        a.state = Ahead::EState::NotStarted;
        // Detached: the helper holds only the never-destroyed slot and the scene it reads.
        if (!a.helperStarted) {
            a.helperStarted = true;
            std::thread(ReadAheadHelper).detach();
        }
    }
    a.asked.notify_one();
}

void SceneFileLoader::StopReadAhead() {
    Ahead& a = TheAhead();
    std::unique_lock lock(a.mutex);
    a.stopped = true;
    a.idle.wait(lock, [&] { return !a.busy; });
}

void SceneFileLoader::OnReadAhead(std::function<void(const nlohmann::json& doc)> listener) {
    if (!listener) return;
    Ahead& a = TheAhead();
    std::lock_guard lock(a.mutex);
    a.listeners.push_back(std::move(listener));
}

bool SceneFileLoader::Load(Scene& scene, const std::string& name) {
    (void)scene;  // the world makes the scene being loaded the home of new roots
    std::string why;
    if (!ContentPath::Check(name, why)) {
        Log::Error("bad scene name \"" + name + "\": " + why);
        return false;
    }
    const std::string file = ContentPath::FileOf(ContentPath::SceneKey(name));
    std::shared_ptr<ReadScene> read = TakeAhead(name, file);
    const bool readAhead = read != nullptr;
    if (!read) {
        read = std::make_shared<ReadScene>();
        read->name = name;
        read->file = file;
        read->Read();
    }
    ContentError err = read->err;
    std::vector<SceneObject*> roots;
    if (!err.Failed()) TemplateLoader::BuildSceneDocument(read->doc, file, roots, err);
    if (readAhead) {
        // The helper that read the document frees it.
        Ahead& a = TheAhead();
        {
            std::lock_guard lock(a.mutex);
            a.built.push_back(std::move(read));
        }
        a.asked.notify_one();
    }
    if (err.Failed()) {
        Log::Error(err.Text());
        return false;
    }
    SceneObject::EnterScene(roots);
    return true;
}

}  // namespace engine
