#pragma once
// DevStageItem: one row of the developer stage list: a board's name on a button.
#include <functional>
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace kelvane {

class DevStageItem : public engine::Component {
public:
    ENGINE_COMPONENT(DevStageItem)

    /// Declares _stageName and _button.
    void Visit(engine::FieldVisitor& v) override;
    /// Takes the action off the button.
    void OnDestroy() override;

    /// Shows the board's name and makes the button's click run action (replacing the
    /// action of an earlier Setup).
    void Setup(const std::string& lvlName, std::function<void()> action);

    /// The name shown.
    std::string StageName() const;

private:
    engine::Ref<engine::Label> _stageName;
    engine::Ref<engine::Button> _button;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
