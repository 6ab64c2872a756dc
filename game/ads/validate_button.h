#pragma once
// ValidateButton: a button behaviour that asks the ad network for its integration report.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class ValidateButton : public engine::Component {
public:
    ENGINE_COMPONENT(ValidateButton)

    /// Asks the ad network to check its set-up and write its report to the log. Bound to
    /// the button's click in content.
    void Validate();
};

}  // namespace kelvane
