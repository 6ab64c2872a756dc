#pragma once
// Button: a click target that tints its graphic and raises an authored event.
#include <memory>
#include <vector>

#include "engine/content/persistent_event.h"
#include "engine/content/type_registry.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Graphic;

/// The look a button shows.
enum class EButtonState { Normal = 0, Pressed = 1, Disabled = 2 };

/// Raises OnClick() when a finger goes down and up over it (the event system's click: the
/// same finger, released over the same button, no drag taken by something else). A button
/// that is not interactable, or sits below a canvas group that is not, ignores presses
/// and clicks but still stops the pointer. Its target graphic (by default the Graphic on
/// the same object) is tinted by state each frame: pressed while a finger that pressed it
/// is over it, disabled while not interactable, else normal.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Button)

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    /// The click: authored calls first, then listeners added from code.
    PersistentEvent& OnClick() { return *_onClick; }
    /// The button's own interactable flag (default true).
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// The own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    /// The graphic tinted by state; nullptr when there is none.
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    /// Tints multiplied into the target graphic's colour per state.
    Color NormalColor() const { return _normalColor; }
    void SetNormalColor(Color c) { _normalColor = c; }
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(Color c) { _pressedColor = c; }
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Color c) { _disabledColor = c; }

    /// The state shown now.
    EButtonState State() const;
    /// Clicks the button from code as a finger would (nothing when not interactable).
    void Press();

private:
    void ApplyTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Shared: a listener may destroy the button while the event runs.
    std::shared_ptr<PersistentEvent> _onClick = std::make_shared<PersistentEvent>();

    std::vector<int> _pressingFingers;
};

}  // namespace engine
