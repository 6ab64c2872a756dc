/*
 * Parses the whole text into a JSON tree, then lets the record walk its own fields with the reader
 * as visitor. Each callback asks Take for its value: the pending list element if one is set,
 * otherwise a member of the object on top of the frame stack. List sets pending elements and
 * Record pushes frames, so nesting follows the recursion of the visit. The first fault sets a flag
 * that turns later callbacks into no-ops.
 */
#include "engine/content/record_json_reader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Gives the tail of an error line: an array yields "found an array", null "found a null". The
// fraction wording also covers 1.0, which the parser stores as a floating-point number.
std::string Found(const json& node) {
    const char* t = node.type_name();
    if (node.is_number_float()) return "found a number with a fraction";
    std::string article = (t[0] == 'a' || t[0] == 'o') ? "an " : "a ";
    return std::string("found ") + article + t;
}

// Halfway between FLT_MAX and the next power of two: doubles below it round to FLT_MAX.
constexpr double kFloatRoundLimit =
    static_cast<double>(FLT_MAX) + 10141204801825835211973625643008.0;  // + 2^103

}  // namespace

bool RecordJsonReader::Read(std::string_view text, RecordAccess& record, std::string* error) {
    // The parser takes a NUL byte for the end of the text; JSON allows none outside escapes.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = "not valid JSON (NUL byte at byte " + std::to_string(nul) + ")";
        return false;
    }
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        if (error) *error = "not valid JSON (fault at byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const json::exception&) {
        // The parser reports a number too large for a double, such as 1e999, as out_of_range and
        // not as a parse_error.
        if (error) *error = "not valid JSON (a number is out of range)";
        return false;
    }
    if (!root.is_object()) {
        if (error) *error = "not a JSON object (" + Found(root) + ")";
        return false;
    }
    RecordJsonReader r;
    // The root frame has an empty path, so a top-level field is reported as "size", not ".size".
    // Frames point into root, which must outlive the visit.
    r._frames.push_back({&root, std::string()});
    record.VisitFields(r);
    if (r._failed && error) *error = r._error;
    return !r._failed;
}

// Clearing the flag makes the fields of a record element look in that record's own frame instead
// of taking the element again. The slot is returned by value because a nested List overwrites
// _element while the outer call still uses its slot.
RecordJsonReader::Slot RecordJsonReader::Take(const char* name) {
    if (_hasElement) {
        _hasElement = false;
        return _element;
    }
    const Frame& f = _frames.back();
    Slot s;
    s.where = f.where.empty() ? std::string(name) : f.where + "." + name;
    auto it = f.node->find(name);
    if (it != f.node->end()) s.node = &*it;
    return s;
}

void RecordJsonReader::Fail(const std::string& where, const std::string& what) {
    if (_failed) return;
    _failed = true;
    _error = "field \"" + where + "\": " + what;
}

bool RecordJsonReader::ReadInt(const json& node, const std::string& where, int& out) {
    // The parser stores 5 as unsigned and -5 as signed, and is_number_integer() holds for both, so
    // the unsigned case must come first. Read as int64, 18446744073709551615 would become -1 and
    // pass the range check.
    if (node.is_number_unsigned()) {
        const auto v = node.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) {
            Fail(where, "integer out of int range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (node.is_number_integer()) {
        const auto v = node.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) {
            Fail(where, "integer out of int range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    Fail(where, "expected an integer, " + Found(node));
    return false;
}

bool RecordJsonReader::ReadDouble(const json& node, const std::string& where, double& out) {
    // Integers count as numbers here, so the "1" that the writer produces for 1.0 reads back.
    if (node.is_number()) {
        out = node.get<double>();
        return true;
    }
    if (node.is_string()) {
        const auto& s = node.get_ref<const std::string&>();
        if (s == "NaN") return out = std::numeric_limits<double>::quiet_NaN(), true;
        if (s == "Infinity") return out = std::numeric_limits<double>::infinity(), true;
        if (s == "-Infinity") return out = -std::numeric_limits<double>::infinity(), true;
    }
    Fail(where, "expected a number, " + Found(node));
    return false;
}

bool RecordJsonReader::ReadFloat(const json& node, const std::string& where, float& out) {
    double d = 0.0;
    if (!ReadDouble(node, where, d)) return false;
    // The writer's shortest text for FLT_MAX is 3.4028235e+38, which as a double lies slightly
    // above FLT_MAX. Values below the rounding limit are therefore clamped to FLT_MAX; from the
    // limit on they would round to infinity, so they fail.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
        if (std::fabs(d) >= kFloatRoundLimit) {
            Fail(where, "number out of float range");
            return false;
        }
        d = d > 0 ? FLT_MAX : -FLT_MAX;
    }
    out = static_cast<float>(d);
    return true;
}

void RecordJsonReader::ReadFloatMembers(const Slot& slot, const char* const* names,
                                        float* const* fields, int count) {
    if (!slot.node->is_object()) {
        Fail(slot.where, "expected an object, " + Found(*slot.node));
        return;
    }
    // A fault stops the loop: with a bad "g", r already has its new value while g, b and a keep
    // their old ones.
    for (int i = 0; i < count && !_failed; ++i) {
        auto it = slot.node->find(names[i]);
        if (it == slot.node->end()) continue;
        float v = 0.0f;
        if (ReadFloat(*it, slot.where + "." + names[i], v)) *fields[i] = v;
    }
}

void RecordJsonReader::Primitive(const char* name, PrimitivePtr p) {
    if (_failed) return;
    const Slot slot = Take(name);
    if (!slot.node) return;
    const json& node = *slot.node;
    if (auto* i = std::get_if<int*>(&p)) {
        // Scalars are read into a local first, so a faulty value leaves the field as it was.
        int v = 0;
        if (ReadInt(node, slot.where, v)) **i = v;
    } else if (auto* f = std::get_if<float*>(&p)) {
        float v = 0.0f;
        if (ReadFloat(node, slot.where, v)) **f = v;
    } else if (auto* d = std::get_if<double*>(&p)) {
        double v = 0.0;
        if (ReadDouble(node, slot.where, v)) **d = v;
    } else if (auto* b = std::get_if<bool*>(&p)) {
        if (node.is_boolean()) {
            **b = node.get<bool>();
        } else {
            Fail(slot.where, "expected true or false, " + Found(node));
        }
    } else if (auto* s = std::get_if<std::string*>(&p)) {
        if (node.is_string()) {
            **s = node.get<std::string>();
        } else {
            Fail(slot.where, "expected a string, " + Found(node));
        }
    } else if (auto* v = std::get_if<Vector2*>(&p)) {
        static const char* const kNames[] = {"x", "y"};
        float* const fields[] = {&(*v)->x, &(*v)->y};
        ReadFloatMembers(slot, kNames, fields, 2);
    } else if (auto* c = std::get_if<Color*>(&p)) {
        static const char* const kNames[] = {"r", "g", "b", "a"};
        float* const fields[] = {&(*c)->r, &(*c)->g, &(*c)->b, &(*c)->a};
        ReadFloatMembers(slot, kNames, fields, 4);
    }
}

void RecordJsonReader::List(const char* name, ListAccess& list) {
    if (_failed) return;
    const Slot slot = Take(name);
    if (!slot.node) return;
    if (!slot.node->is_array()) {
        Fail(slot.where, "expected an array, " + Found(*slot.node));
        return;
    }
    const std::size_t n = slot.node->size();
    // A missing key has already returned, so the list is resized only for an array that is
    // present; [] resizes it to zero.
    list.Resize(n);
    for (std::size_t i = 0; i < n && !_failed; ++i) {
        _element.node = &(*slot.node)[i];
        _element.where = slot.where + "[" + std::to_string(i) + "]";
        _hasElement = true;
        list.VisitElement(*this, i);
        _hasElement = false;  // an element kind that reads nothing leaves it untaken
    }
}

void RecordJsonReader::Record(const char* name, RecordAccess& rec) {
    if (_failed) return;
    const Slot slot = Take(name);
    if (!slot.node) return;
    if (!slot.node->is_object()) {
        Fail(slot.where, "expected an object, " + Found(*slot.node));
        return;
    }
    // While this frame is on top, Take searches this object and prefixes its path, giving error
    // names such as "calls[2].method".
    _frames.push_back({slot.node, slot.where});
    rec.VisitFields(*this);
    _frames.pop_back();
}

// References are not restored. Take is called only to use up a pending list element.
void RecordJsonReader::Reference(const char* name, ReferenceAccess&) {
    if (!_failed) Take(name);
}

void RecordJsonReader::Path(const char* name, PathAccess& path) {
    if (_failed) return;
    const Slot slot = Take(name);
    if (!slot.node) return;
    if (slot.node->is_string()) {
        path.Path() = slot.node->get<std::string>();
    } else {
        Fail(slot.where, "expected a path string, " + Found(*slot.node));
    }
}

void RecordJsonReader::Poly(const char* name, PolyAccess&) {
    if (!_failed) Take(name);
}

}  // namespace engine
