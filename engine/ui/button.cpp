/*
 * Tracks which fingers went down on the button and derives its look from them. Pointer events edit
 * the finger list, State checks it against the event system's current pointers, and ApplyTint
 * writes the matching colour to the target graphic. LateUpdate repeats this because a finger can
 * slide off, or a canvas group change, without a call to this class.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Visit(FieldVisitor& v) {
    v.Field("_interactable", _interactable);
    v.Field("_targetGraphic", _targetGraphic);
    v.Field("_normalColor", _normalColor);
    v.Field("_pressedColor", _pressedColor);
    v.Field("_disabledColor", _disabledColor);
    v.Field("_onClick", *_onClick);
}

void Button::OnEnable() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    // Otherwise a finger held while the button is disabled and enabled again could still show it
    // pressed.
    _pressingFingers.clear();
    if (Graphic* g = _targetGraphic.Get()) g->SetTint(_normalColor);
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    _interactable = on;
    if (!on) _pressingFingers.clear();
    ApplyTint();
}

void Button::SetTargetGraphic(Graphic* g) {
    _targetGraphic = g;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(Owner());
}

EButtonState Button::State() const {
    if (!IsInteractable()) return EButtonState::Disabled;
    for (int finger : _pressingFingers) {
        const PointerEventData* p = EventSystem::Pointer(finger);
        // A listed finger may have no pointer or be up already; another one may still press.
        if (!p || !p->pressed) continue;
        // Pressed only while the finger is still over the button.
        const SceneObject* over = p->pointerCurrentRaycast.Get();
        // The hit object may be a child, such as a label, so ancestry is tested.
        if (over && over->GetTransform().IsChildOf(GetTransform())) return EButtonState::Pressed;
    }
    return EButtonState::Normal;
}

void Button::ApplyTint() {
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    switch (State()) {
        case EButtonState::Normal:
            g->SetTint(_normalColor);
            break;
        case EButtonState::Pressed:
            g->SetTint(_pressedColor);
            break;
        case EButtonState::Disabled:
            g->SetTint(_disabledColor);
            break;
    }
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    if (std::find(_pressingFingers.begin(), _pressingFingers.end(), e.pointerId) ==
        _pressingFingers.end())
        _pressingFingers.push_back(e.pointerId);
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Not gated on IsInteractable: a finger must leave the list even if a canvas group blocked the
    // button mid-press.
    std::erase(_pressingFingers, e.pointerId);
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The local copy keeps the event alive through Invoke; touch no member afterwards, as the
    // button may be gone.
    std::shared_ptr<PersistentEvent> keep = _onClick;
    keep->Invoke();
}

}  // namespace engine
