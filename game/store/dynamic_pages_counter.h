#pragma once
// DynamicPagesCounter: the row of page pointers under the store, one per store page, with
// the current page's pointer lit.
//
// When enabled it makes `_background` `_onePageBackgroundPanelSize` canvas units wide per
// page (keeping its height), puts one copy of `_pagePointerTemplate` per page under
// `_parent` in page order, lights the first and follows the scroller's OnChangeIndex.
// When disabled it stops following and destroys the copies.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace kelvane {

class PagePointer;
class StoreController;
class StoreScrollSnap;

class DynamicPagesCounter : public engine::Component {
public:
    ENGINE_COMPONENT(DynamicPagesCounter)

    /// Declares _storeScrollSnap, _storeController, _onePageBackgroundPanelSize,
    /// _pagePointerTemplate, _background and _parent.
    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Puts out every lit pointer, then lights the one at the index if there is one.
    void ChangeIndex(int value);
    /// The pointer copies, in page order; empty while disabled.
    const std::vector<engine::Ref<PagePointer>>& PagePointers() const { return _pagePointers; }

private:
    engine::Ref<StoreScrollSnap> _storeScrollSnap;
    engine::Ref<StoreController> _storeController;
    float _onePageBackgroundPanelSize = 100.0f;
    engine::TemplateRef<PagePointer> _pagePointerTemplate;
    engine::Ref<engine::RectTransform> _background;
    engine::Ref<engine::SceneObject> _parent;
    std::vector<engine::Ref<PagePointer>> _pagePointers;

    engine::Ref<StoreScrollSnap> _subscribedTo;
    engine::EventToken _indexToken = 0;
};

}  // namespace kelvane
