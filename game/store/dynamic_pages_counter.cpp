/*
 * Shows a row of page markers, one for each store page, with the marker of the scroll's current
 * page enabled. Enabling sizes the background, creates the markers, selects the first and then
 * follows the scroll's index event. Disabling undoes the subscription and the markers, so the next
 * enabling rebuilds the row from the page count of that moment.
 */
#include "game/store/dynamic_pages_counter.h"

#include "engine/content/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/store/page_pointer.h"
#include "game/store/store_controller.h"
#include "game/store/store_page_settings.h"
#include "game/store/store_scroll_snap.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DynamicPagesCounter);

void DynamicPagesCounter::Visit(engine::FieldVisitor& v) {
    v.Field("_storeScrollSnap", _storeScrollSnap);
    v.Field("_storeController", _storeController);
    v.Field("_onePageBackgroundPanelSize", _onePageBackgroundPanelSize);
    v.Field("_pagePointerTemplate", _pagePointerTemplate);
    v.Field("_background", _background);
    v.Field("_parent", _parent);
}

void DynamicPagesCounter::OnEnable() {
    const StoreController* controller = _storeController.Get();
    const kelvane::StorePageSettings* settings =
        controller ? controller->StorePageSettings() : nullptr;
    // A missing controller or missing settings counts as zero pages, which gives a background of
    // zero width and no markers.
    const int pages = settings ? static_cast<int>(settings->StorePages().size()) : 0;
    // The width grows linearly: a size of 40 for one page and 3 pages give 120.
    if (engine::RectTransform* background = _background.Get())
        background->SetSizeWithCurrentAnchors(
            engine::EAxis::Horizontal, _onePageBackgroundPanelSize * static_cast<float>(pages));
    PagePointer* prototype = _pagePointerTemplate.Get();
    engine::SceneObject* parent = _parent.Get();
    if (prototype && parent) {
        for (int i = 0; i < pages; ++i)
            _pagePointers.emplace_back(engine::Instantiate(prototype, &parent->GetTransform()));
    }
    // Must come after the markers are created, since it only touches those already in the list.
    ChangeIndex(0);
    if (StoreScrollSnap* scroll = _storeScrollSnap.Get()) {
        _indexToken = scroll->OnChangeIndex.Subscribe([this](int index) { ChangeIndex(index); });
        // Remembers the scroll that issued the token, so OnDisable unsubscribes from that same
        // one.
        _subscribedTo = scroll;
    }
}

void DynamicPagesCounter::OnDisable() {
    if (StoreScrollSnap* scroll = _subscribedTo.Get())
        scroll->OnChangeIndex.Unsubscribe(_indexToken);
    _subscribedTo.Reset();
    _indexToken = 0;
    for (const auto& pointer : _pagePointers)
        if (PagePointer* p = pointer.Get()) engine::SceneObject::Destroy(&p->Owner());
    _pagePointers.clear();
}

void DynamicPagesCounter::ChangeIndex(int value) {
    for (const auto& pointer : _pagePointers)
        if (PagePointer* p = pointer.Get(); p && p->IsActive()) p->Disable();
    // With 3 markers, indices 0 to 2 are valid; -1 or 3 leaves every marker disabled.
    if (value >= 0 && value < static_cast<int>(_pagePointers.size()))
        if (PagePointer* p = _pagePointers[static_cast<std::size_t>(value)].Get()) p->Enable();
}

}  // namespace kelvane
