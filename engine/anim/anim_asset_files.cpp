#include "engine/anim/anim_asset_files.h"

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/content_path.h"
#include "engine/content/record_json_reader.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Held while a file is looked up or read: the scene read-ahead's helper reads the files a
// scene will need while the main thread builds it; whoever asks second waits and finds the
// file read.
std::mutex& FilesMutex() {
    static std::mutex m;
    return m;
}

std::set<std::string>& Failures() {
    static std::set<std::string> failures;
    return failures;
}

template <typename T>
const T* LoadFile(const std::string& path) {
    std::lock_guard lock(FilesMutex());
    // Kept for the whole run: components keep pointers to what they were given.
    static std::map<std::string, std::unique_ptr<T>> cache;
    const std::string key = ContentPath::Root() + "|" + path;
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (Failures().count(key)) return nullptr;

    std::string why, text;
    // Animation data are assets like any other: "anims/loading" is
    // <content root>/assets/anims/loading.json, the file the content loader checks for.
    std::string file = ContentPath::AssetKey(path);
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    bool ok = ContentPath::Check(file, why);
    if (ok) ok = ContentPath::ReadFile(ContentPath::Root() + "/" + file, text, why);
    auto record = std::make_unique<T>();
    if (ok) {
        struct Access final : RecordAccess {
            T& r;
            explicit Access(T& rec) : r(rec) {}
            void VisitFields(FieldVisitor& v) override { r.Visit(v); }
        } access(*record);
        ok = RecordJsonReader::Read(text, access, &why);
    }
    if (!ok) {
        // Named by its file, as every content error is, so the author knows what to open.
        Log::Error(ContentPath::Root() + "/" + file + ": animation asset \"" + path + "\": " + why);
        Failures().insert(key);
        return nullptr;
    }
    return (cache[key] = std::move(record)).get();
}

/// Reads every skeleton a scene document names in a component's "_skeletonFile" field.
void ReadSkeletonsOf(const nlohmann::json& node) {
    if (node.is_array()) {
        for (const auto& child : node) ReadSkeletonsOf(child);
        return;
    }
    if (!node.is_object()) return;
    if (auto fields = node.find("fields"); fields != node.end() && fields->is_object()) {
        if (auto file = fields->find("_skeletonFile");
            file != fields->end() && file->is_string() && !file->get_ref<const std::string&>().empty())
            LoadFile<SkeletonData>(file->get_ref<const std::string&>());
    }
    for (const auto& [key, child] : node.items())
        if (child.is_object() || child.is_array()) ReadSkeletonsOf(child);
}

}  // namespace

void AnimAssetFiles::Install() {
    AnimAssetSource<SkeletonData>::SetLoader(&LoadFile<SkeletonData>);
    AnimAssetSource<AnimationClip>::SetLoader(&LoadFile<AnimationClip>);
    AnimAssetSource<AnimatorController>::SetLoader(&LoadFile<AnimatorController>);
}

void AnimAssetFiles::ReadAheadWithScenes() {
    static std::once_flag once;
    std::call_once(once, [] { SceneFileLoader::OnReadAhead(&ReadSkeletonsOf); });
}

void AnimAssetFiles::ForgetFailures() {
    std::lock_guard lock(FilesMutex());
    Failures().clear();
}

}  // namespace engine
