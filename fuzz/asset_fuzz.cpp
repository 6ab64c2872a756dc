// Feeds bytes to the asset loader as an asset file. An asset that loads is saved and
// loaded again from the saved text, which must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/asset_store.h"
#include "engine/content/save_visitor.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "fuzz_types.h"

namespace {
std::string Save(engine::Asset& a) {
    using namespace engine;
    const KindRegistry::Entry* e = KindRegistry::FindByType(typeid(Asset), typeid(a));
    if (!e) std::abort();
    nlohmann::ordered_json out = {{"kind", e->name}};
    SaveVisitor v(out, nullptr);
    e->visit(&a, v);
    return out.dump();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    static const bool ready = (fuzzcontent::Setup(), true);
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ContentError err;
    if (std::unique_ptr<Asset> asset = AssetStore::Build(text, "fuzz.json", err)) {
        std::string saved = Save(*asset);
        ContentError again;
        std::unique_ptr<Asset> reloaded = AssetStore::Build(saved, "saved.json", again);
        if (!reloaded || Save(*reloaded) != saved) std::abort();
    } else if (!err.Failed()) {
        std::abort();
    }
    World::Reset();
    Statics::ResetAll();
    return 0;
}
