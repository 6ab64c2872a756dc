#pragma once
// ShowCrownBonusLevel: plays its authored steps once each time its object is shown.
#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "game/screens/i_sequence.h"

namespace kelvane {

class ShowCrownBonusLevel : public engine::Component {
public:
    ENGINE_COMPONENT(ShowCrownBonusLevel)

    void Visit(engine::FieldVisitor& v) override;
    /// Starts `_steps` through the sequence runner.
    void OnEnable() override;

private:
    std::vector<std::unique_ptr<ISequence>> _steps;
};

}  // namespace kelvane
