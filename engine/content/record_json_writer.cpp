/*
 * Builds the JSON text in one pass by appending to a string while the record visits its fields. A
 * stack of frames, one for each open object or array, remembers whether a comma is due and whether
 * keys are written. Each value callback that writes output calls Key first and then appends its
 * value, so every Open needs its matching Close for the outer frame to carry on correctly.
 */
#include "engine/content/record_json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/content/utf8.h"

namespace engine {

std::string RecordJsonWriter::Write(RecordAccess& record) {
    RecordJsonWriter w;
    w.Open('{', false);
    record.VisitFields(w);
    w.Close('}');
    // A member of a local is not moved implicitly, so the explicit move avoids copying the whole
    // text.
    return std::move(w._out);
}

// Inside an array the name is dropped and only the comma remains. For the list 1, 2 the first call
// writes nothing and the second a comma, giving [1,2].
void RecordJsonWriter::Key(const char* name) {
    if (_frames.empty()) return;
    Frame& f = _frames.back();
    if (!f.first) _out += ',';
    f.first = false;
    if (!f.array) {
        WriteString(name);
        _out += ':';
    }
}

void RecordJsonWriter::Open(char bracket, bool array) {
    _out += bracket;
    _frames.push_back({array, true});
}

void RecordJsonWriter::Close(char bracket) {
    _frames.pop_back();
    _out += bracket;
}

void RecordJsonWriter::WriteString(const std::string& raw) {
    const std::string text = Utf8::IsValid(raw) ? raw : Utf8::Sanitize(raw);
    _out += '"';
    for (char ch : text) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed, and would be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                _out += "\\\"";
                break;
            case '\\':
                _out += "\\\\";
                break;
            case '\b':
                _out += "\\b";
                break;
            case '\f':
                _out += "\\f";
                break;
            case '\n':
                _out += "\\n";
                break;
            case '\r':
                _out += "\\r";
                break;
            case '\t':
                _out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    _out += buf;
                } else {
                    _out += ch;
                }
        }
    }
    _out += '"';
}

namespace {
// JSON has no literal for these; the reader accepts the same strings back.
const char* NonFiniteName(double v) {
    // NaN must be tested first: v > 0 is false for it, so it would come out as "-Infinity".
    if (std::isnan(v)) return "\"NaN\"";
    return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
}
}  // namespace

// Kept apart from WriteDouble because the shortest text depends on the type: 0.1f gives 0.1, but
// widened to double it would give 0.10000000149011612.
void RecordJsonWriter::WriteFloat(float v) {
    if (!std::isfinite(v)) {
        _out += NonFiniteName(v);
        return;
    }
    if (v == 0 && std::signbit(v)) {
        _out += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back as v
    _out.append(buf, r.ptr);
}

void RecordJsonWriter::WriteDouble(double v) {
    if (!std::isfinite(v)) {
        _out += NonFiniteName(v);
        return;
    }
    if (v == 0 && std::signbit(v)) {
        _out += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars adds no terminating NUL, so the end pointer sets the length. The longest double
    // text has 24 characters and fits the buffer.
    _out.append(buf, r.ptr);
}

void RecordJsonWriter::WriteInt(int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    _out.append(buf, r.ptr);
}

void RecordJsonWriter::Primitive(const char* name, PrimitivePtr p) {
    Key(name);
    if (auto* i = std::get_if<int*>(&p)) {
        WriteInt(**i);
    } else if (auto* f = std::get_if<float*>(&p)) {
        WriteFloat(**f);
    } else if (auto* d = std::get_if<double*>(&p)) {
        WriteDouble(**d);
    } else if (auto* b = std::get_if<bool*>(&p)) {
        _out += **b ? "true" : "false";
    } else if (auto* s = std::get_if<std::string*>(&p)) {
        WriteString(**s);
    } else if (auto* v = std::get_if<Vector2*>(&p)) {
        _out += "{\"x\":";
        WriteFloat((*v)->x);
        _out += ",\"y\":";
        WriteFloat((*v)->y);
        _out += '}';
    } else if (auto* c = std::get_if<Color*>(&p)) {
        _out += "{\"r\":";
        WriteFloat((*c)->r);
        _out += ",\"g\":";
        WriteFloat((*c)->g);
        _out += ",\"b\":";
        WriteFloat((*c)->b);
        _out += ",\"a\":";
        WriteFloat((*c)->a);
        _out += '}';
    }
}

void RecordJsonWriter::List(const char* name, ListAccess& list) {
    Key(name);
    Open('[', true);
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    Close(']');
}

void RecordJsonWriter::Record(const char* name, RecordAccess& rec) {
    Key(name);
    Open('{', false);
    rec.VisitFields(*this);
    Close('}');
}

// Not even the key is written, so the frame's comma state stays right for the next field.
void RecordJsonWriter::Reference(const char*, ReferenceAccess&) {}

void RecordJsonWriter::Path(const char* name, PathAccess& path) {
    Key(name);
    WriteString(path.Path());
}

void RecordJsonWriter::Poly(const char*, PolyAccess&) {}

}  // namespace engine
