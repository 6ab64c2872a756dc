#pragma once
// ImpulseFX: an effect whose values are animated and written to its renderers every frame.
//
// Each frame, after the updates (so this frame's animated values count), every listed
// renderer gets its own overrides: the colour "_ColorAdditive" and the float "_Size", which
// is Size() × SizeScale(). Clips drive the values as "ImpulseFX._Size",
// "ImpulseFX._SizeScale" and the colour "ImpulseFX._ColorAdditive".
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class RendererComponent;
}

namespace kelvane {

class ImpulseFX : public engine::Component {
public:
    ENGINE_COMPONENT(ImpulseFX)

    void Visit(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    /// Writes the overrides to every listed renderer now.
    void Apply();

    /// The additive colour written as "_ColorAdditive".
    engine::Color ColorAdditive() const { return _ColorAdditive; }
    void SetColorAdditive(engine::Color c) { _ColorAdditive = c; }
    /// The size, written as "_Size" times SizeScale() (renderer units).
    float Size() const { return _Size; }
    void SetSize(float size) { _Size = size; }
    /// Multiplier of Size(); 1 by default.
    float SizeScale() const { return _SizeScale; }
    void SetSizeScale(float scale) { _SizeScale = scale; }
    /// The renderers written to; missing entries are skipped.
    std::vector<engine::Ref<engine::RendererComponent>>& Renderers() { return _renderers; }

private:
    engine::Color _ColorAdditive = engine::Color::Clear();
    float _Size = 0.0f;
    float _SizeScale = 1.0f;
    std::vector<engine::Ref<engine::RendererComponent>> _renderers;
};

}  // namespace kelvane
