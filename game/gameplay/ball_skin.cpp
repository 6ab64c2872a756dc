/*
 * Keeps a child object as the ball's look and rebuilds it when the saved selection changes. Awake
 * first makes the saved id valid if it can, then subscribes and shows the skin through the same
 * handler that later changes use; OnDestroy ends the subscription.
 */
#include "game/gameplay/ball_skin.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/foundation/saves.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(BallSkin);

void BallSkin::Visit(engine::FieldVisitor& v) { v.Field("_skinsList", _skinsList); }

SkinsList* BallSkin::Skins() const { return _skinsList.Get(); }

SkinItemSettings* BallSkin::CurrentSkin() const { return _currentSkin.Get(); }

void BallSkin::Awake() {
    PrefsString& selected = Saves::SelectedStoreItem();
    if (SkinsList* list = Skins(); list && !list->Find(selected.Value())) {
        if (const SkinItemSettings* first = list->FirstUnlocked())
            selected.SetValue(first->Id());
        else
            engine::Log::Error("BallSkin on " + Name() + ": the skin list has no unlocked skin");
    }
    // Subscribing after the repair keeps the repair's own SetValue from reaching this handler, so
    // the explicit call below shows the skin once.
    _selectionToken =
        selected.OnChanged.Subscribe([this](const std::string& id) { SkinChangedHandler(id); });
    _subscribed = true;
    SkinChangedHandler(selected.Value());
}

void BallSkin::OnDestroy() {
    if (!_subscribed) return;
    // The subscribed lambda holds this, so it must not outlive the component.
    Saves::SelectedStoreItem().OnChanged.Unsubscribe(_selectionToken);
    _subscribed = false;
}

void BallSkin::SkinChangedHandler(const std::string& id) {
    // The old look goes before the id is checked, so an unknown id leaves the ball bare.
    for (engine::Transform* child : GetTransform().Children())
        engine::SceneObject::Destroy(&child->Owner());
    const SkinsList* list = Skins();
    const auto* ref = list ? list->FindRef(id) : nullptr;
    _currentSkin = ref ? *ref : engine::AssetRef<SkinItemSettings>{};
    const SkinItemSettings* skin = _currentSkin.Get();
    if (!skin) {
        engine::Log::Error("BallSkin on " + Name() + ": no skin with id \"" + id + "\"");
        return;
    }
    engine::SceneObject* look = engine::Instantiate(skin->Template().Prototype(), &GetTransform(), true);
    if (!look) return;
    engine::Transform& t = look->GetTransform();
    t.SetLocalPosition({0.0f, 0.0f});
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({1.0f, 1.0f});
}

}  // namespace kelvane
