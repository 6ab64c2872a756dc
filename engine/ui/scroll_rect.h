#pragma once
// ScrollRect: a scroll view that moves its content with drags, with inertia and elasticity.
#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

/// What happens at the content's edges.
enum class EMovementType {
    Unrestricted = 0,  // the content moves freely
    Elastic = 1,       // it can be pulled past the edges and springs back
    Clamped = 2,       // it stops at the edges
};

/// Moves Content() (a child of the viewport, by its anchored position) with the drags that
/// reach its object: the content follows the finger from where it went down, along the
/// enabled axes. After the release it keeps moving at the drag's velocity, slowed by
/// DecelerationRate() per second, when Inertia() is set. Elastic content pulled past an
/// edge resists, and springs back within about Elasticity() seconds of the release.
/// The viewport (Viewport(), or this object's RectTransform) is the visible window; add a
/// Mask on it to clip the content. Motion runs in LateUpdate on unscaled frame time.
/// Only one finger drags the content at a time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ENGINE_COMPONENT(ScrollRect)

    void Visit(FieldVisitor& v) override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    /// The moving content.
    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    /// The visible window; this object's RectTransform when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    /// Whether the content moves along x (default true) and y (default true).
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    /// Edge behaviour (default Elastic).
    EMovementType MovementType() const { return _movementType; }
    void SetMovementType(EMovementType t) { _movementType = t; }
    /// Spring-back time of elastic content, seconds (default 0.1).
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    /// Whether the content glides on after a release (default true).
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Share of the velocity kept after one second of gliding, 0..1 (default 0.135).
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }

    /// Velocity of the content, canvas units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    /// Stops the glide at once (content past an edge still springs back).
    void StopMovement() { _velocity = {}; }
    /// True while a finger drags the content.
    bool IsDragging() const { return _dragging; }

    /// Scroll position, 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its
    /// right (top) edge. An axis on which the content fits the viewport reads 0.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    /// One axis of NormalizedPosition(); setting it stops the motion on that axis.
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    /// Raised with NormalizedPosition() when the content moves.
    Event<Vector2>& OnValueChanged() { return *_onValueChanged; }

private:
    bool UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    bool ScreenToContentParent(Vector2 screen, Vector2& out) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    EMovementType _movementType = EMovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    // Shared: a listener may destroy the scroll view while the event runs.
    std::shared_ptr<Event<Vector2>> _onValueChanged = std::make_shared<Event<Vector2>>();

    Vector2 _velocity{};
    bool _dragging = false;
    int _dragPointer = 0;
    Vector2 _pointerStart{};
    Vector2 _contentStart{};
    Vector2 _prevPosition{};
    bool _hasPrev = false;
    // In the content's parent space.
    Rect _viewBounds{};
    Rect _contentBounds{};
    Rect _prevViewBounds{};
    Rect _prevContentBounds{};
};

}  // namespace engine
