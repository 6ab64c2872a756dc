/*
 * Registers the component and passes its ignore flag to a field visitor.
 */
#include "engine/ui/layout_element.h"

#include "engine/content/field_visitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Visit(FieldVisitor& v) {
    v.Field("_ignoreLayout", _ignoreLayout);
}

}  // namespace engine
