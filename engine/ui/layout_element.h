#pragma once
// LayoutElement: marks a child of a layout group and its layout options.
#include "engine/content/type_registry.h"

namespace engine {

/// Marks an object as an element of its parent's layout group (code can count them).
/// IgnoreLayout() set keeps the object out of the group's layout: it stays where its
/// own RectTransform places it.
class LayoutElement : public Component {
public:
    ENGINE_COMPONENT(LayoutElement)

    void Visit(FieldVisitor& v) override;

    /// Whether the parent's layout group leaves this object alone (default false).
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }

private:
    bool _ignoreLayout = false;
};

}  // namespace engine
