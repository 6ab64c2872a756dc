/*
 * Maps three cell states to colours through one shared step that activates the object and then
 * tints its fill image. Hiding is the separate fourth case.
 */
#include "game/screens/stage_item.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StageItem);

void StageItem::Visit(engine::FieldVisitor& v) {
    v.Field("_fill", _fill);
    v.Field("_completeColor", _completeColor);
    v.Field("_openColor", _openColor);
    v.Field("_currentColor", _currentColor);
}

void StageItem::SetOpen() { Show(_openColor); }
void StageItem::SetComplete() { Show(_completeColor); }
void StageItem::SetCurrent() { Show(_currentColor); }

void StageItem::SetDisabled() {
    if (Owner().ActiveSelf()) Owner().SetActive(false);
}

void StageItem::Show(engine::Color color) {
    // A cell hidden by SetDisabled() comes back with the next coloured state, so callers need no
    // separate step to show it.
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    if (engine::Image* fill = _fill.Get()) fill->SetColor(color);
}

}  // namespace kelvane
