// Feeds bytes to the template loader as a template file. A tree that loads is copied into
// play, saved, and loaded again from the saved text, which must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/content/template_saver.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    static const bool ready = (fuzzcontent::Setup(), true);
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ContentError err;
    if (SceneObject* prototype = TemplateLoader::Build(text, "fuzz.json", err)) {
        SceneObject* copy = Instantiate(prototype);
        std::string saved = TemplateSaver::SaveText(*copy);
        SceneObject* again = TemplateLoader::Build(saved, "saved.json", err);
        if (fuzzcontent::PlainNames(*copy)) {
            if (!again || TemplateSaver::SaveText(*again) != saved) std::abort();
        }
        SceneObject::DestroyImmediate(again);
        SceneObject::DestroyImmediate(copy);
        SceneObject::DestroyImmediate(prototype);
    } else if (!err.Failed()) {
        std::abort();  // a failed load always says why
    }
    World::Reset();
    Statics::ResetAll();
    return 0;
}
