// A weak ComponentRegistry::Register, so that programs whose components register
// themselves link while no registry is built in. It records nothing. The registry's own
// definition replaces it: whatever looks a type up (Create, Has, Names) pulls that in,
// and its strong Register wins over this one.
#include "engine/content/type_registry.h"

namespace engine {

[[gnu::weak]] bool ComponentRegistry::Register(const char* /*name*/, Factory /*factory*/) {
    return true;
}

}  // namespace engine
