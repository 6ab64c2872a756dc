/*
 * Times how long a body stays in the trigger and reports it once the time is reached. Each entry
 * starts a StayTimer routine; when it runs to its end, OnEntered raises OnGetIntoBasket and then,
 * if the setting allows, starts the vibration. PlayEffect stands apart from this path and runs
 * when a caller asks.
 */
#include "game/gameplay/basket.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/haptics.h"
#include "game/foundation/saves.h"
#include "game/gameplay/i_fluid_effect.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Basket);

void Basket::Visit(engine::FieldVisitor& v) { v.Field("_stayTime", _stayTime); }

void Basket::Awake() {
    for (const auto& c : Owner().Components())
        if (c->Alive() && dynamic_cast<IFluidEffect*>(c.get())) {
            _fluids.Reset(c.get());
            break;
        }
}

IFluidEffect* Basket::Fluids() const { return dynamic_cast<IFluidEffect*>(_fluids.Get()); }

void Basket::OnTriggerEnter2D(engine::Collider2D& other) {
    _stayRoutine = StartRoutine(StayTimer(engine::Ref<engine::Collider2D>(&other)));
}

void Basket::OnTriggerExit2D(engine::Collider2D& /*other*/) { StopRoutine(_stayRoutine); }

engine::Routine Basket::StayTimer(engine::Ref<engine::Collider2D> other) {
    float counter = 0.0f;
    while (counter < _stayTime) {
        // Added before the wait, so the current frame counts: with _stayTime 1 and frames of 0.25
        // s, the fourth pass reaches 1 and the report follows one frame later.
        counter += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // An earlier timer is not stopped by a later exit; its body may be gone by now.
    if (engine::Collider2D* c = other.Get()) OnEntered(c->Owner());
}

void Basket::OnEntered(engine::SceneObject& obj) {
    OnGetIntoBasket.Raise(obj);
    if (Saves::VibrationSetting().Value() >= 1) StartRoutine(VibrationPattern());
}

engine::Routine Basket::VibrationPattern() {
    for (int i = 0; i < MediumImpacts; ++i) {
        // Each impact follows its wait, so by the spacings the medium ones end at 0.78 s and the
        // light ones at 1.02 s.
        co_await engine::WaitSeconds{MediumImpactSpacing};
        engine::Haptics::Play(engine::EHapticPattern::MediumImpact);
    }
    for (int i = 0; i < LightImpacts; ++i) {
        co_await engine::WaitSeconds{LightImpactSpacing};
        engine::Haptics::Play(engine::EHapticPattern::LightImpact);
    }
}

void Basket::PlayEffect(engine::Color ballColor, std::function<void()> onFinished) {
    IFluidEffect* fluid = Fluids();
    // onFinished is not called in this case, so a caller cannot count on it.
    if (!fluid) return;
    fluid->SetNewColor(ballColor);
    fluid->SetOldColor(ballColor);
    fluid->Play(std::move(onFinished));
}

}  // namespace kelvane
