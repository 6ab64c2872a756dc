#pragma once
// Basket: the goal of a board. A body that stays inside the basket's trigger area for
// _stayTime seconds of summed frame time is reported through OnGetIntoBasket; then, with
// vibration on, the basket plays its pattern (six medium impacts 0.13 s apart, then four
// light ones 0.06 s apart). A body that leaves earlier is not reported. The basket does not
// remember a report: a second stay is reported again.
#include <functional>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

namespace kelvane {

class IFluidEffect;

class Basket : public engine::Component {
public:
    ENGINE_COMPONENT(Basket)

    /// Seconds between two medium impacts of the pattern.
    static constexpr float MediumImpactSpacing = 0.13f;
    /// Seconds between two light impacts of the pattern.
    static constexpr float LightImpactSpacing = 0.06f;
    static constexpr int MediumImpacts = 6;
    static constexpr int LightImpacts = 4;

    /// Declares _stayTime.
    void Visit(engine::FieldVisitor& v) override;
    /// Finds the fluid effect on the basket's object.
    void Awake() override;
    /// Starts a stay timer for the entering body (an earlier timer keeps running).
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    /// Stops the stay timer started last.
    void OnTriggerExit2D(engine::Collider2D& other) override;

    /// Sets the fluid's old and new colours to ballColor and plays it; the fluid calls
    /// onFinished when it has played. Without a fluid nothing happens.
    void PlayEffect(engine::Color ballColor, std::function<void()> onFinished);

    /// Seconds a body must stay inside (default 1).
    float StayTime() const { return _stayTime; }
    void SetStayTime(float seconds) { _stayTime = seconds; }
    /// The fluid effect on the basket's object, or nullptr.
    IFluidEffect* Fluids() const;

    /// Raised with the object of the collider that stayed long enough.
    engine::Event<engine::SceneObject&> OnGetIntoBasket;

private:
    engine::Routine StayTimer(engine::Ref<engine::Collider2D> other);
    engine::Routine VibrationPattern();
    void OnEntered(engine::SceneObject& obj);

    float _stayTime = 1.0f;
    engine::Ref<engine::Component> _fluids;  // a component implementing IFluidEffect
    engine::RoutineHandle _stayRoutine = 0;
};

}  // namespace kelvane
