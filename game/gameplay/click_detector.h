#pragma once
// ClickDetector: forwards the interface's clicks on its object to whoever subscribes.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
struct PointerEventData;
}

namespace kelvane {

class ClickDetector : public engine::Component, public engine::IPointerClickHandler {
public:
    ENGINE_COMPONENT(ClickDetector)

    /// Raises ClickAction with the click's pointer data.
    void OnPointerClick(const engine::PointerEventData& e) override;

    /// Raised on each click of the object.
    engine::Event<const engine::PointerEventData&> ClickAction;
};

}  // namespace kelvane
