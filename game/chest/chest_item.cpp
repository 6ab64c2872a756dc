/*
 * Shared part of the simple chests: a touch arrives in Clicked() and goes out to the subscribers
 * with the chest itself as argument.
 */
#include "game/chest/chest_item.h"

#include "engine/content/field_visitor.h"

namespace kelvane {

void ChestItem::Visit(engine::FieldVisitor& v) {
    v.Field("_id", _id);
    v.Field("_cost", _cost);
    v.Field("_sprite", _sprite.PathField());
    v.Field("_locked", _locked);
}

engine::EventToken ChestItem::AddOnClicked(ClickedCallback callback) {
    return _onClicked.Subscribe(std::move(callback));
}

void ChestItem::RemoveOnClicked(engine::EventToken token) {
    _onClicked.Unsubscribe(token);
}

// An empty picture reads as nullptr, so callers need to test only the pointer.
const engine::Sprite* ChestItem::Sprite() const {
    return _sprite.Empty() ? nullptr : &_sprite;
}

void ChestItem::Clicked() {
    _onClicked.Raise(*this);
}

}  // namespace kelvane
