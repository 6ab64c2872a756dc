#include "game/foundation/profile.h"

namespace kelvane::generic {
// The one store type is compiled here once.
template class Profile<kelvane::Profile, kelvane::ProfileData>;
}  // namespace kelvane::generic
