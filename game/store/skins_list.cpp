/*
 * Looks skins up by scanning the catalogue in order, passing over references that do not resolve;
 * Find goes through FindRef, so both match alike.
 */
#include "game/store/skins_list.h"

#include "game/store/skin_item_settings.h"

namespace kelvane {

ENGINE_REGISTER_ASSET(SkinsList);

void SkinsList::Visit(engine::FieldVisitor& v) { v.Field("_skins", _skins); }

SkinItemSettings* SkinsList::Find(const std::string& id) const {
    const auto* ref = FindRef(id);
    return ref ? ref->Get() : nullptr;
}

// The result points into `_skins`, so it holds only while that vector is unchanged.
const engine::AssetRef<SkinItemSettings>* SkinsList::FindRef(const std::string& id) const {
    for (const auto& ref : _skins)
        if (const SkinItemSettings* skin = ref.Get(); skin && skin->Id() == id) return &ref;
    return nullptr;
}

SkinItemSettings* SkinsList::FirstUnlocked() const {
    for (const auto& ref : _skins)
        if (SkinItemSettings* skin = ref.Get(); skin && !skin->IsLocked()) return skin;
    return nullptr;
}

}  // namespace kelvane
