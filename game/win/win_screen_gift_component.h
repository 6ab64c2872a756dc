#pragma once
// WinScreenGiftComponent: the gift on a win screen and its three authored scripts: the
// closed gift presented (ShowGift), the gift opened after a watched video (OpenGift) and
// opened at once after a bonus level (FastOpenGift). Starting one stops whatever the gift
// was playing. The opening scripts are expected to activate `_giftRandomizer`, which draws
// the prize; hiding the gift deactivates it again, so each opening draws anew.
#include <memory>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/screens/i_sequence.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class WinScreenGiftComponent : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenGiftComponent)

    /// Declares _giftRandomizer, _showGiftSequences, _openGiftSequences and _fastGiftSequences.
    void Visit(engine::FieldVisitor& v) override;
    /// Deactivates `_giftRandomizer`.
    void OnDisable() override;

    /// Plays `_showGiftSequences`.
    void ShowGift();
    /// Plays `_openGiftSequences`.
    void OpenGift();
    /// Plays `_fastGiftSequences`.
    void FastOpenGift();

private:
    using Steps = std::vector<std::unique_ptr<ISequence>>;
    void Play(Steps& steps);

    engine::Ref<engine::SceneObject> _giftRandomizer;
    Steps _showGiftSequences;
    Steps _openGiftSequences;
    Steps _fastGiftSequences;
};

}  // namespace kelvane
