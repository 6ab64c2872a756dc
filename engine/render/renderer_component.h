#pragma once
// RendererComponent: the base of every component the render pass draws.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct DrawContext;

/// A drawable component: enabled flag (the component's own), base colour, sorting
/// layer and order, and per-renderer colour overrides by property name. The render pass
/// draws enabled renderers of active objects by sorting layer, then sorting order, then
/// creation order (lower first, so later ones cover earlier ones).
///
/// Colour overrides play the part of a per-renderer material property block: an override
/// of "_Color" wins over the base colour until ClearOverrides().
///
/// Animation clips drive the first renderer of their object by these property names:
/// "Renderer.color" (colour) and "Renderer.color.a" (float) set the base colour, which an
/// override of "_Color" still covers; "Renderer.enabled" (float) enables it above 0.5.
class RendererComponent : public Component {
public:
    RendererComponent();
    ~RendererComponent() override;

    /// Declares _color, _sortingLayer and _sortingOrder; derived renderers call it first.
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The base colour (the material's "_Color").
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Drawing layer: lower layers are drawn first (default 0).
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    /// Drawing order within the layer: lower first (default 0).
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Overrides a colour property of this renderer only ("_Color", "_OutlineColor").
    void SetPropertyColor(const std::string& name, Color c);
    /// The override of the property; without one, the base colour for "_Color", the
    /// renderer's own default for other properties it knows, else white.
    Color GetPropertyColor(const std::string& name) const;
    /// True when the property has an override.
    bool HasPropertyOverride(const std::string& name) const;
    /// Overrides a float property of this renderer only ("_Size"); renderers that know the
    /// name read it, the others keep it for effects and tools.
    void SetPropertyFloat(const std::string& name, float value);
    /// The float property's override, or fallback when it has none.
    float GetPropertyFloat(const std::string& name, float fallback = 0.0f) const;
    /// True when the float property has an override.
    bool HasPropertyFloat(const std::string& name) const;
    /// Removes every override, colours and floats; the base colours show again.
    void ClearOverrides();
    /// Counts the changes of any renderer's colour overrides: an override added, one set
    /// to a value of other bits, overrides cleared. While it stays the same, every colour
    /// override holds the value last set to it, so a caller that set its colours since may
    /// leave them as they are.
    static std::uint64_t ColorOverrideChanges() { return s_colorOverrideChanges; }
    /// The colour drawn: the "_Color" override when set, else the base colour.
    Color MaterialColor() const { return GetPropertyColor("_Color"); }

    /// Increases with every renderer made; breaks ties of layer and order.
    std::uint64_t CreationIndex() const { return _creationIndex; }

    /// Appends this renderer's triangles to the frame.
    virtual void Draw(const DrawContext& ctx) = 0;

    /// Renderers whose OnEnable ran and OnDisable has not, in no particular order.
    static const std::vector<RendererComponent*>& EnabledRenderers();
    /// True when a draws before b.
    static bool DrawsBefore(const RendererComponent& a, const RendererComponent& b);

protected:
    /// The default of a colour property other than "_Color" (outline colours).
    virtual Color DefaultPropertyColor(const std::string& name) const;

private:
    void Unlist();
    /// SetPropertyColor for a name of any length.
    void SetPropertyColorOfAnyName(const std::string& name, Color c);
    /// Appends a colour override of a name that has none.
    void AddPropertyColor(const std::string& name, Color c);

    static inline std::uint64_t s_colorOverrideChanges = 0;

    Color _color = Color::White();
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    std::vector<std::pair<std::string, Color>> _overrides;
    std::vector<std::pair<std::string, float>> _floatOverrides;
    std::uint64_t _creationIndex;
    std::size_t _slot = static_cast<std::size_t>(-1);  // index in the enabled list
};

}  // namespace engine
