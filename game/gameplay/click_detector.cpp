/*
 * Passes each pointer click on its object to the subscribers of ClickAction.
 */
#include "game/gameplay/click_detector.h"

#include "engine/ui/pointer_event_data.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ClickDetector);

void ClickDetector::OnPointerClick(const engine::PointerEventData& e) {
    ClickAction.Raise(e);
}

}  // namespace kelvane
