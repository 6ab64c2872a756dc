/*
 * Mirrors the saved coin count into a label. Enabling subscribes to the saved value and then
 * writes it once; disabling drops the subscription, because its lambda captures this component.
 */
#include "game/screens/soft_currency_counter.h"

#include <string>

#include "engine/content/field_visitor.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(SoftCurrencyCounter);

void SoftCurrencyCounter::Visit(engine::FieldVisitor& v) {
    v.Field("_text", _text);
    v.Field("_icon", _icon);
}

void SoftCurrencyCounter::OnEnable() {
    PrefsInt& coins = Saves::SoftCurrency();
    _changedToken = coins.OnChanged.Subscribe([this](int value) { Show(value); });
    // Shows the present balance at once instead of waiting for the next change.
    Show(coins.Value());
}

void SoftCurrencyCounter::OnDisable() {
    Saves::SoftCurrency().OnChanged.Unsubscribe(_changedToken);
    _changedToken = 0;
}

void SoftCurrencyCounter::Show(int value) {
    if (engine::Label* label = _text.Get()) label->SetText(std::to_string(value));
}

}  // namespace kelvane
