/*
 * Turns a template path into a key and serves the prototype cached under it, building it from its
 * file on first use. Load and LoadNested share one lookup and differ only in who receives the
 * fault: the log or the caller. All state sits in one static object, which also remembers failed
 * keys and the chain of templates now being built.
 */
#include "engine/content/resource_store.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/content/content_path.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"

namespace engine {

namespace {
struct State {
    std::unordered_map<std::string, Ref<SceneObject>> prototypes;
    std::unordered_set<std::string> failed;  // keys whose error was already reported
    std::vector<std::string> loading;        // keys being built, innermost last
};
State& S() {
    static State s;
    return s;
}

[[maybe_unused]] const bool kResetWithStatics = Statics::Register([] {
    ResourceStore::Clear();
    AssetStore::Clear();
});

// The prototype for path, or nullptr with err filled (empty when reported before).
SceneObject* LoadOrFault(const std::string& path, ContentError& err) {
    State& s = S();
    std::string why;
    if (!ContentPath::Check(path, why)) {
        // A malformed path is remembered as given, since no key is made from it; repeats leave err
        // empty.
        if (s.failed.insert(path).second) err = {"", "", "", "bad template path \"" + path + "\": " + why};
        return nullptr;
    }
    std::string key = ContentPath::TemplateKey(path);
    if (auto it = s.prototypes.find(key); it != s.prototypes.end()) {
        if (SceneObject* p = it->second.Get()) return p;
        s.prototypes.erase(it);  // destroyed (a world reset): load it again
    }
    if (s.failed.count(key)) return nullptr;
    std::string file = ContentPath::FileOf(key);
    // This check must precede the build, or a cycle would recurse without end. If a nests b and b
    // nests a, loading holds a, b and the message ends in "a -> b -> a".
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        std::string chain;
        for (const std::string& k : s.loading) chain += k + " -> ";
        err = {file, "", "", "templates nest each other in a cycle: " + chain + key};
        return nullptr;
    }
    std::string text;
    if (!ContentPath::ReadFile(file, text, why)) {
        s.failed.insert(key);
        err = {file, "", "", why};
        return nullptr;
    }
    // Build can come back here through LoadNested, so the key stays on the stack exactly as long
    // as its build runs.
    s.loading.push_back(key);
    SceneObject* root = TemplateLoader::Build(text, file, err);
    s.loading.pop_back();
    if (!root) {
        s.failed.insert(key);
        return nullptr;
    }
    s.prototypes[key] = Ref<SceneObject>(root);
    return root;
}
}  // namespace

const std::string& ResourceStore::ContentRoot() { return ContentPath::Root(); }

void ResourceStore::SetContentRoot(const std::string& dir) {
    // Cached prototypes are found before any file is read, so without clearing, the old folder's
    // templates would still be served.
    Clear();
    AssetStore::Clear();
    ContentPath::SetRoot(dir);
}

SceneObject* ResourceStore::Load(const std::string& path) {
    ContentError err;
    SceneObject* p = LoadOrFault(path, err);
    if (!p && err.Failed()) Log::Error(err.Text());
    return p;
}

bool ResourceStore::IsLoaded(const std::string& path) {
    auto& m = S().prototypes;
    auto it = m.find(ContentPath::TemplateKey(path));
    return it != m.end() && it->second.Get() != nullptr;
}

void ResourceStore::Clear() {
    State& s = S();
    // The map is moved out first, so code run by a destruction that reaches the store finds it
    // empty and cannot disturb this loop.
    auto prototypes = std::move(s.prototypes);
    s.prototypes.clear();
    s.failed.clear();
    ContentPath::ForgetFiles();
    for (auto& [key, ref] : prototypes)
        if (SceneObject* p = ref.Get()) SceneObject::DestroyImmediate(p);
}

// The pointer alone tells success: for a template that failed before, the result is nullptr and
// err is left untouched.
SceneObject* ResourceStore::LoadNested(const std::string& path, ContentError& err) {
    return LoadOrFault(path, err);
}

namespace detail {
SceneObject* LoadTemplatePrototype(const std::string& path) { return ResourceStore::Load(path); }

Component* FindComponentOn(SceneObject* obj, bool (*accept)(Component*)) {
    if (!obj) return nullptr;
    for (const auto& c : obj->Components())
        if (c->Alive() && accept(c.get())) return c.get();
    return nullptr;
}
}  // namespace detail

}  // namespace engine
