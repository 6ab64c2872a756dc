#pragma once
// BallSkin: dresses the ball in the selected skin. From creation to destruction it follows
// Saves::SelectedStoreItem(): every change replaces the look under its object with a copy of
// the selected skin's template, so every ball on screen changes at once.
//
// At creation a saved id that is not in the catalogue is replaced (and saved) by the id of
// the first skin whose authored lock flag is off.
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kelvane {

class SkinItemSettings;
class SkinsList;

class BallSkin : public engine::Component {
public:
    ENGINE_COMPONENT(BallSkin)

    /// Declares _skinsList.
    void Visit(engine::FieldVisitor& v) override;
    /// Repairs an unknown selection, subscribes to it and shows it.
    void Awake() override;
    void OnDestroy() override;

    /// The skin shown now; nullptr before creation or when the selection is unknown.
    SkinItemSettings* CurrentSkin() const;
    /// The skin catalogue (nullptr when unset or missing).
    SkinsList* Skins() const;
    /// Replaces the look with a copy of the skin with this id, at the object's origin with
    /// no turn and unit scale. An id that is not in the catalogue leaves no look and no
    /// current skin (logged).
    void SkinChangedHandler(const std::string& id);

private:
    engine::AssetRef<SkinsList> _skinsList;
    engine::AssetRef<SkinItemSettings> _currentSkin;  // by path: it never dangles
    engine::EventToken _selectionToken = 0;
    bool _subscribed = false;
};

}  // namespace kelvane
