/*
 * Switches a group of store objects on or off together by comparing page labels; the match is
 * exact, and references that resolve to nothing are passed over.
 */
#include "game/store/store_page_view_elements.h"

#include "engine/core/scene_object.h"

namespace kelvane {

void StorePageViewElements::Visit(engine::FieldVisitor& v) {
    v.Field("_pageType", _pageType);
    v.Field("_sceneObjects", _sceneObjects);
}

void StorePageViewElements::ShowFor(const std::string& pageType) const {
    const bool show = pageType == _pageType;
    for (const auto& ref : _sceneObjects)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(show);
}

}  // namespace kelvane
