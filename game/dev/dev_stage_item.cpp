/*
 * Shows a board's name on a button and runs a given action at its click. _clickToken tracks the
 * row's single listener, from Setup to the next Setup or OnDestroy.
 */
#include "game/dev/dev_stage_item.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevStageItem);

void DevStageItem::Visit(engine::FieldVisitor& v) {
    v.Field("_stageName", _stageName);
    v.Field("_button", _button);
}

void DevStageItem::OnDestroy() {
    if (engine::Button* b = _button.Get()) b->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void DevStageItem::Setup(const std::string& lvlName, std::function<void()> action) {
    if (engine::Label* label = _stageName.Get()) label->SetText(lvlName);
    engine::Button* button = _button.Get();
    if (!button) return;
    // Taken off first, or a row set up twice would run both actions.
    button->OnClick().RemoveListener(_clickToken);
    // An empty action adds no listener and leaves the token at 0.
    _clickToken = action ? button->OnClick().AddListener(std::move(action)) : 0;
}

std::string DevStageItem::StageName() const {
    const engine::Label* label = _stageName.Get();
    return label ? label->Text() : std::string();
}

}  // namespace kelvane
