#pragma once
// Mask: clips the children of its object to its rectangle.
#include "engine/content/type_registry.h"

namespace engine {

/// While enabled and active, descendants draw only inside the screen rectangle of the
/// object's RectTransform (its bounding box when turned), and the pointer reaches them only
/// there. The object's own graphics are not clipped; ShowMaskGraphic() false hides them
/// (they still stop the pointer), as for an invisible viewport.
class Mask : public Component {
public:
    ENGINE_COMPONENT(Mask)

    void Visit(FieldVisitor& v) override;

    /// Whether the graphics on the mask's own object are drawn (default true).
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool on) { _showMaskGraphic = on; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
