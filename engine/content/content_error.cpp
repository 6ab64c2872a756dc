#include "engine/content/content_error.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string ContentError::Text() const {
    std::string out = file;
    auto part = [&out](const std::string& p) {
        if (!out.empty()) out += ": ";
        out += p;
    };
    if (!object.empty()) part(object);
    if (!field.empty()) part("field \"" + field + "\"");
    part(message);
    return out;
}

std::string ContentError::Describe(const nlohmann::json& value) {
    // Containers are named, never dumped: a dump of deep input would recurse without bound.
    switch (value.type()) {
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: return "nothing";
        default: break;
    }
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t kMax = 48;
    if (text.size() > kMax) {
        std::size_t cut = kMax;
        // Back up to the start of a UTF-8 character so the line stays valid text.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

}  // namespace engine
