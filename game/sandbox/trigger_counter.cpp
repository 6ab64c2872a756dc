/*
 * Keeps a running count of trigger entries and rewrites the displayed text at start and after each
 * entry.
 */
#include "game/sandbox/trigger_counter.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/render/text_renderer.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(TriggerCounter);

void TriggerCounter::Visit(engine::FieldVisitor& v) { v.Field("_label", _label); }

void TriggerCounter::Start() { Show(); }

void TriggerCounter::OnTriggerEnter2D(engine::Collider2D&) {
    // Exits do not lower the count, so an object that leaves and comes back is counted twice.
    ++_count;
    Show();
}

void TriggerCounter::Show() {
    if (auto* text = Owner().GetComponentInChildren<engine::TextRenderer>())
        text->SetText(_label + std::to_string(_count));
}

}  // namespace kelvane
