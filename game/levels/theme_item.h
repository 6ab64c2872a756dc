#pragma once
// ThemeItem: the component on a backdrop template; the theme's colour goes to its listed
// graphics. A listed part is a world renderer (a backdrop shape, drawn under the board) or
// an interface graphic (an Image or a Label); either takes the colour as its base colour.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kelvane {

class ThemeItem : public engine::Component {
public:
    ENGINE_COMPONENT(ThemeItem)

    /// Declares _affectImages.
    void Visit(engine::FieldVisitor& v) override;

    /// Sets the base colour of every listed graphic that still exists; missing entries and
    /// components that draw nothing are skipped.
    void SetColor(engine::Color color);

    /// The listed graphics.
    const std::vector<engine::Ref<engine::Component>>& AffectImages() const {
        return _affectImages;
    }

private:
    std::vector<engine::Ref<engine::Component>> _affectImages;
};

}  // namespace kelvane
