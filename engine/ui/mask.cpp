/*
 * Registers the component and passes its one flag to field visitors.
 */
#include "engine/ui/mask.h"

#include "engine/content/field_visitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Mask);

void Mask::Visit(FieldVisitor& v) {
    v.Field("_showMaskGraphic", _showMaskGraphic);
}

}  // namespace engine
