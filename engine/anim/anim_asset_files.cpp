#include "engine/anim/anim_asset_files.h"

#include <map>
#include <memory>
#include <set>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/content_path.h"
#include "engine/content/record_json_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {

std::set<std::string>& Failures() {
    static std::set<std::string> failures;
    return failures;
}

template <typename T>
const T* LoadFile(const std::string& path) {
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

}  // namespace

void AnimAssetFiles::Install() {
    AnimAssetSource<SkeletonData>::SetLoader(&LoadFile<SkeletonData>);
    AnimAssetSource<AnimationClip>::SetLoader(&LoadFile<AnimationClip>);
    AnimAssetSource<AnimatorController>::SetLoader(&LoadFile<AnimatorController>);
}

void AnimAssetFiles::ForgetFailures() {
    Failures().clear();
}

}  // namespace engine
