#pragma once
// StageItem: one cell of the stage bar, coloured by its state.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace kelvane {

class StageItem : public engine::Component {
public:
    ENGINE_COMPONENT(StageItem)

    void Visit(engine::FieldVisitor& v) override;

    /// Shows the cell (when hidden) with the open colour: a stage still ahead.
    void SetOpen();
    /// Shows the cell with the complete colour: a stage already won.
    void SetComplete();
    /// Shows the cell with the current colour: the stage being played.
    void SetCurrent();
    /// Hides the cell.
    void SetDisabled();

private:
    void Show(engine::Color color);

    engine::Ref<engine::Image> _fill;
    engine::Color _completeColor{0.35f, 0.85f, 0.4f, 1.0f};
    engine::Color _openColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Color _currentColor{1.0f, 0.8f, 0.2f, 1.0f};
};

}  // namespace kelvane
