#pragma once
// The on-screen developer log: the last lines written to it, shown on every label that a
// DevLogger component drives. The log is shared by all of them.
#include <string>
#include <string_view>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class DevLogger : public engine::Component {
public:
    ENGINE_COMPONENT(DevLogger)
    void Visit(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Adds the line to the on-screen log, then writes it to the platform log.
    static void Log(std::string_view text);
    /// The current log: at most the 7 newest older lines and the newest one.
    static const std::string& CurrentLog() { return s_log; }
    /// Raised after every change of the log.
    static engine::Event<>& TextUpdated();

private:
    static void AddLine(std::string_view text);
    void UpdateLabel();

    engine::Ref<engine::Label> gameLogText;
    engine::EventToken _token = 0;
    static inline std::string s_log;
    static const bool s_resetRegistered;
};

}  // namespace kelvane
