#pragma once
// StorePage: one page of the store, a record inside StorePageSettings: its type label, its
// items in tile order (asset paths of store items or skins) and its page template.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "game/store/i_item_settings.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class StorePage {
public:
    /// Declares _pageType, _items and _storePage.
    void Visit(engine::FieldVisitor& v);

    /// Type label; the store shows the view elements with the same label.
    const std::string& PageType() const { return _pageType; }
    /// The items' asset references, in tile order.
    const std::vector<engine::AssetRef<IItemSettings>>& Items() const { return _items; }
    /// The page's template; the store puts the tiles into a copy of it.
    const engine::TemplateRef<engine::SceneObject>& Page() const { return _storePage; }
    /// The page's coin items whose saved state is locked, in tile order (seeds the saved
    /// state of items seen for the first time).
    std::vector<IItemSettings*> LockedCoinItems() const;

private:
    std::string _pageType;
    std::vector<engine::AssetRef<IItemSettings>> _items;
    engine::TemplateRef<engine::SceneObject> _storePage;
};

}  // namespace kelvane
