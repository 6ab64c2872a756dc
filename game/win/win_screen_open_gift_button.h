#pragma once
// WinScreenOpenGiftButton: opens the gift for a watched rewarded video.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kelvane {

class WinScreenGiftComponent;

class WinScreenOpenGiftButton : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenOpenGiftButton)

    /// Declares _giftComponent.
    void Visit(engine::FieldVisitor& v) override;
    /// Asks the ad service for a rewarded video whose reward opens the gift; bound to the
    /// gift's open button.
    void Click();

private:
    engine::Ref<WinScreenGiftComponent> _giftComponent;
};

}  // namespace kelvane
