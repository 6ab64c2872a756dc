#pragma once
// SoftCurrencyCounter: the coin balance on screen, kept up to date while enabled.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace kelvane {

class SoftCurrencyCounter : public engine::Component {
public:
    ENGINE_COMPONENT(SoftCurrencyCounter)

    void Visit(engine::FieldVisitor& v) override;
    /// Shows Saves::SoftCurrency() in plain decimal digits and follows its changes.
    void OnEnable() override;
    void OnDisable() override;

    /// The coin icon's rectangle: where coins fly to when they are won; nullptr when unset.
    engine::RectTransform* Icon() const { return _icon.Get(); }

private:
    void Show(int value);

    engine::Ref<engine::Label> _text;
    engine::Ref<engine::RectTransform> _icon;
    engine::EventToken _changedToken = 0;
};

}  // namespace kelvane
