#include "game/gameplay/test_fx.h"

#include "engine/content/field_visitor.h"
#include "engine/render/particle_system.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(TestFX);

void TestFX::Visit(engine::FieldVisitor& v) {
    v.Field("PS", _ps);
}

void TestFX::OnDisable() {
    if (!_ps) return;
    // Stopped first, so that a system still playing starts its cycle again.
    _ps->Stop();
    _ps->Clear();
    _ps->Play();
}

}  // namespace kelvane
