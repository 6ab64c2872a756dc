/*
 * Keeps a double in the preferences store as text, with a cached copy in memory. Constructors read
 * the text through Parse; SetValue writes it through Format, flushes and raises OnChanged.
 */
#include "game/foundation/prefs_double.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/platform/prefs_store.h"

namespace kelvane {

// Numbers are written and read in the C locale's form on every device (a dot for the
// decimal point, no group separators), so a stored text reads back the same everywhere.

std::string PrefsDouble::Format(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Fifteen significant digits: 0.1 + 0.2 is stored as 0.3, so the last bits of a value can
    // change on a round trip.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

bool PrefsDouble::Parse(const std::string& text, double& value) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string_view s(text.data() + begin, end - begin);
    if (s == "NaN") return value = NAN, true;
    if (s == "Infinity" || s == "+Infinity") return value = INFINITY, true;
    if (s == "-Infinity") return value = -INFINITY, true;
    // from_chars accepts no leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;  // "+-1" is no number
    }
    if (s.empty()) return false;
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole text has to be consumed: "12abc" stops after two characters and is refused,
    // leaving value unchanged.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

PrefsDouble::PrefsDouble(std::string key) : _key(std::move(key)) {
    LoadStored();
}

PrefsDouble::PrefsDouble(std::string key, double valueIfNone) : _key(std::move(key)) {
    if (engine::PrefsStore::HasKey(_key)) {
        LoadStored();
    } else {
        SetValue(valueIfNone);
    }
}

void PrefsDouble::LoadStored() {
    double v = 0.0;
    // A missing or unreadable text writes nothing here. A readable one passes through SetValue, so
    // it is stored again in Format's form.
    if (Parse(engine::PrefsStore::GetString(_key, ""), v)) SetValue(v);
}

void PrefsDouble::SetValue(double value) {
    // Cached before the event is raised, so the new value is already in place when listeners run.
    _valueCached = value;
    engine::PrefsStore::SetString(_key, Format(value));
    engine::PrefsStore::Flush();
    OnChanged.Raise(value);
}

}  // namespace kelvane
