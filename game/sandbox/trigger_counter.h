#pragma once
// Counts what enters its trigger and shows the count on a text renderer of its object.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class TriggerCounter : public engine::Component {
public:
    ENGINE_COMPONENT(TriggerCounter)
    void Visit(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    /// Entries counted since start.
    int Count() const { return _count; }

private:
    void Show();
    std::string _label = "In the zone: ";
    int _count = 0;
};

}  // namespace kelvane
