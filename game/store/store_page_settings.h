#pragma once
// StorePageSettings: the store's pages in order ({"kind": "StorePageSettings",
// "_storePages": [...]}); page index i of the store is element i.
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/field_visitor.h"
#include "game/store/store_page.h"

namespace kelvane {

class StorePageSettings : public engine::Asset {
public:
    void Visit(engine::FieldVisitor& v);

    const std::vector<StorePage>& StorePages() const { return _storePages; }

private:
    std::vector<StorePage> _storePages;
};

}  // namespace kelvane
