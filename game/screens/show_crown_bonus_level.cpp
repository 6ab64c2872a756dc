/*
 * Starts the authored steps from the first one on each enable.
 */
#include "game/screens/show_crown_bonus_level.h"

#include "engine/content/field_visitor.h"
#include "game/screens/sequence_runner.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ShowCrownBonusLevel);

void ShowCrownBonusLevel::Visit(engine::FieldVisitor& v) {
    v.Field("_steps", _steps);
}

void ShowCrownBonusLevel::OnEnable() {
    // The handle is not kept, as disabling this component stops the sequence.
    SequenceRunner::Start(*this, _steps);
}

}  // namespace kelvane
