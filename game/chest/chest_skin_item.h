#pragma once
// ChestSkinItem: a chest holding a ball skin the player does not own yet. Opening it
// unlocks the skin and puts it on the ball, plays the "open" trigger and, with vibration
// on, the success pattern 0.3 s later.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/chest/i_chest_item.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace kelvane {

class SkinItemSettings;

class ChestSkinItem : public engine::Component, public IChestItem {
public:
    ENGINE_COMPONENT(ChestSkinItem)

    /// Declares _holeSettings (the skin's asset), _preview and _animator.
    void Visit(engine::FieldVisitor& v) override;
    /// Shows the skin's picture on the preview.
    void OnEnable() override;

    engine::SceneObject& ChestObject() override { return Owner(); }
    engine::EventToken AddOnClicked(ClickedCallback callback) override;
    void RemoveOnClicked(engine::EventToken token) override;
    /// The skin's picture; nullptr without a skin.
    const engine::Sprite* Sprite() const override;
    /// Unlocks and selects the skin (see the top of this file).
    void Unlock() override;
    /// True while the skin's saved state is locked; false without a skin.
    bool IsAvailable() const override;
    /// The skin's coin price; 0 without a skin.
    int Cost() const override;
    bool IsLocked() const override { return _isLocked; }
    /// Deactivates the chest's object.
    void Hide() override;
    /// Activates the object and fires the trigger "begin".
    void Show() override;

    /// Raises OnClicked with this chest; bound to the chest's own button.
    void Clicked();

    /// The skin this chest gives; nullptr when unset or it does not load.
    const SkinItemSettings* Skin() const;

private:
    engine::AssetRef<SkinItemSettings> _holeSettings;
    engine::Ref<engine::Image> _preview;
    engine::Ref<engine::Animator> _animator;

    engine::Event<IChestItem&> _onClicked;
    bool _isLocked = true;
};

}  // namespace kelvane
