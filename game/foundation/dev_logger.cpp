/*
 * Keeps one shared text of recent lines and mirrors it on labels. Log goes through AddLine, which
 * rebuilds the text and raises TextUpdated; components subscribed in Awake then copy it to their
 * labels. OnEnable copies it as well, so a label also shows lines logged before it appeared.
 */
#include "game/foundation/dev_logger.h"

#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/label.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevLogger);

// A relaunch in one process (tests) starts with an empty log and no listeners.
const bool DevLogger::s_resetRegistered = engine::Statics::Register([] {
    DevLogger::TextUpdated().Clear();
    DevLogger::s_log.clear();
});

engine::Event<>& DevLogger::TextUpdated() {
    static engine::Event<> ev;
    return ev;
}

void DevLogger::Visit(engine::FieldVisitor& v) { v.Field("gameLogText", gameLogText); }

void DevLogger::Awake() {
    (void)s_resetRegistered;
    _token = TextUpdated().Subscribe([this] { UpdateLabel(); });
}

void DevLogger::OnEnable() { UpdateLabel(); }

void DevLogger::OnDestroy() { TextUpdated().Unsubscribe(_token); }

void DevLogger::UpdateLabel() {
    if (auto* label = gameLogText.Get()) label->SetText(s_log);
}

void DevLogger::Log(std::string_view text) {
    AddLine(text);
    engine::Log::Info(text);
}

void DevLogger::AddLine(std::string_view text) {
    // Split at line feeds: the empty log counts as one empty line.
    std::vector<std::string_view> parts;
    std::string_view rest = s_log;
    for (;;) {
        auto nl = rest.find('\n');
        parts.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    // Up to seven old lines stay and the new one makes eight; with eight stored, the oldest is
    // dropped.
    const std::size_t keep = parts.size() > 7 ? 7 : parts.size();
    std::string next;
    for (std::size_t i = parts.size() - keep; i < parts.size(); ++i) {
        next.append(parts[i]);
        next.push_back('\n');
    }
    next.append(text);
    // The entries of parts are views into s_log, so it may be replaced only after next is
    // complete.
    s_log = std::move(next);
    TextUpdated().Raise();
}

}  // namespace kelvane
