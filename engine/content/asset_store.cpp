/*
 * Loads asset records from JSON files and keeps one shared copy of each under its normalised key.
 * Load checks the path, looks in the cache and the list of failures, and only then reads the file
 * and hands its text to Build. Failures and type mismatches are remembered too, so that repeated
 * requests do not fill the log.
 */
#include "engine/content/asset_store.h"

#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/content/content_path.h"
#include "engine/content/load_visitor.h"
#include "engine/content/template_loader.h"
#include "engine/content/type_names.h"
#include "engine/core/log.h"

namespace engine {

namespace {
struct State {
    // The store owns the records; the pointers it hands out stay good as the map grows, until
    // Clear.
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets;
    std::unordered_set<std::string> failed;      // keys whose error was reported
    std::unordered_set<std::string> wrongTypes;  // "key|type" mismatches reported
};
State& S() {
    static State s;
    return s;
}

// Falls back to the type's own name when it is not registered as an asset kind.
std::string KindName(const Asset& a) {
    const auto* e = KindRegistry::FindByType(typeid(Asset), typeid(a));
    return e ? e->name : TypeNames::Of(typeid(a));
}
}  // namespace

std::unique_ptr<Asset> AssetStore::Build(std::string_view text, const std::string& file,
                                         ContentError& err) {
    nlohmann::json doc;
    if (!TemplateLoader::Parse(text, file, doc, err)) return nullptr;
    // Only an object is searched for the kind; for other documents the end iterator stands in.
    auto kind = doc.is_object() ? doc.find("kind") : doc.end();
    if (!doc.is_object() || kind == doc.end() || !kind->is_string()) {
        err = {file, "", "",
               "expected an asset object {\"kind\": \"AssetType\", fields...}, got " +
                   (doc.is_object() ? std::string("an object without a \"kind\" name")
                                    : ContentError::Describe(doc))};
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    err.file = file;
    LoadVisitor v = LoadVisitor::ForValue(doc, nullptr, err);
    v.Field("", asset);
    if (!v.Finish()) return nullptr;
    return asset;
}

Asset* AssetStore::Load(const std::string& path) {
    State& s = S();
    std::string why;
    if (!ContentPath::Check(path, why)) {
        // The raw path is remembered here, since a key is made only from a path that passed the
        // check. The insert succeeds once, so the error is logged once.
        if (s.failed.insert(path).second) Log::Error("bad asset path \"" + path + "\": " + why);
        return nullptr;
    }
    std::string key = ContentPath::AssetKey(path);
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second.get();
    // A failed file is not tried again until Clear, even if it has changed on disk since.
    if (s.failed.count(key)) return nullptr;
    std::string file = ContentPath::FileOf(key), text;
    ContentError err;
    std::unique_ptr<Asset> asset;
    if (!ContentPath::ReadFile(file, text, why))
        err = {file, "", "", why};
    else
        asset = Build(text, file, err);
    if (!asset) {
        s.failed.insert(key);
        Log::Error(err.Text());
        return nullptr;
    }
    // Taken before the move, which leaves the local pointer empty.
    Asset* raw = asset.get();
    s.assets.emplace(key, std::move(asset));
    return raw;
}

bool AssetStore::IsLoaded(const std::string& path) {
    return S().assets.count(ContentPath::AssetKey(path)) != 0;
}

void AssetStore::Clear() {
    State& s = S();
    s.assets.clear();
    s.failed.clear();
    s.wrongTypes.clear();
}

namespace detail {
Asset* LoadAssetRecord(const std::string& path) { return AssetStore::Load(path); }

void ReportAssetType(const std::string& path, const std::type_info& expected) {
    std::string key = ContentPath::AssetKey(path);
    // One report for each pair of asset and expected type; asking for the same asset as another
    // wrong type is reported separately.
    if (!S().wrongTypes.insert(key + "|" + expected.name()).second) return;
    // An asset that was already tried comes from the cache, or as null without a second load
    // error.
    Asset* a = AssetStore::Load(path);
    Log::Error(ContentPath::FileOf(key) + ": expected a " + TypeNames::Of(expected) +
               " asset, got a " + (a ? KindName(*a) : std::string("missing asset")));
}
}  // namespace detail

}  // namespace engine
