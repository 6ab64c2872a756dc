#pragma once
// WatchVideoForStarsButton: a button that gives `_softCurrencyAmount` coins for each
// rewarded video watched to its reward; `_text` shows "+" and the amount.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class WatchVideoForStarsButton : public engine::Component {
public:
    ENGINE_COMPONENT(WatchVideoForStarsButton)

    /// Declares _softCurrencyAmount and _text.
    void Visit(engine::FieldVisitor& v) override;
    /// Shows "+" and the amount.
    void OnEnable() override;

    /// Raises StoreEvents::OnShowRewarded and asks the ad service for a rewarded video
    /// whose reward calls Success() (the coins are given even if the button is gone by then).
    void OnClicked();
    /// Adds the coins, then raises StoreEvents::OnRewardedComplete.
    void Success();

    /// Coins per watched video.
    int SoftCurrencyAmount() const { return _softCurrencyAmount; }

private:
    static void Grant(int coins);

    int _softCurrencyAmount = 0;
    engine::Ref<engine::Label> _text;
};

}  // namespace kelvane
