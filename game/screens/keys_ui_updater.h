#pragma once
// KeysUIUpdater: one icon per key place; the first N are shown for N keys held.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace kelvane {

class KeysUIUpdater : public engine::Component {
public:
    ENGINE_COMPONENT(KeysUIUpdater)

    void Visit(engine::FieldVisitor& v) override;
    /// Applies Saves::ChestKeys() and follows its changes until destroyed.
    void Awake() override;
    void OnDestroy() override;

    /// Activates exactly the icons whose index is below keys.
    void Apply(int keys);

private:
    std::vector<engine::Ref<engine::SceneObject>> _activeKeys;
    engine::EventToken _changedToken = 0;
};

}  // namespace kelvane
