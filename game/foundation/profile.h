#pragma once
// Profile: the store of the player's progress record, ProfileData, under the preferences
// key "Kelvane_ProfileData". The main manager owns it for the whole run.
#include "game/foundation/generic_profile.h"
#include "game/foundation/profile_data.h"

namespace kelvane {

class Profile : public generic::Profile<Profile, ProfileData> {};

}  // namespace kelvane
