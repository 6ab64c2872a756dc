#pragma once
// SkinsList: every ball skin, in catalogue order ({"kind": "SkinsList", "_skins": [paths]}).
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_visitor.h"

namespace kelvane {

class SkinItemSettings;

class SkinsList : public engine::Asset {
public:
    void Visit(engine::FieldVisitor& v);

    /// The skins' asset references, in catalogue order.
    const std::vector<engine::AssetRef<SkinItemSettings>>& Skins() const { return _skins; }
    /// The first skin whose id equals id (ordinal comparison), or nullptr.
    SkinItemSettings* Find(const std::string& id) const;
    /// The reference of that skin, or nullptr.
    const engine::AssetRef<SkinItemSettings>* FindRef(const std::string& id) const;
    /// The first skin whose authored lock flag is off, or nullptr.
    SkinItemSettings* FirstUnlocked() const;

private:
    std::vector<engine::AssetRef<SkinItemSettings>> _skins;
};

}  // namespace kelvane
