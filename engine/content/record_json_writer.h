#pragma once
// RecordJsonWriter: writes a plain record (a type with Visit(FieldVisitor&)) as compact JSON.
//
// The form: one object, no white space, keys in the order the record declares its fields.
// int as an integer; float and double in their shortest round-trip form (negative zero as
// -0.0, so it keeps its sign); bool as true or false; text as a string (ill-formed UTF-8
// replaced by U+FFFD); Vector2 as {"x":..,"y":..}; Color as {"r":..,"g":..,"b":..,"a":..};
// nested records as objects; lists as arrays; template and asset paths as strings. JSON has
// no numbers for NaN and the infinities; they are written as the strings "NaN", "Infinity"
// and "-Infinity", which the reader takes back.
// References to scene objects or components and owned polymorphic objects have no place
// in a plain record and are not written.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"

namespace engine {

class RecordJsonWriter final : public FieldVisitor {
public:
    /// The record's fields as one compact JSON object.
    static std::string Write(RecordAccess& record);

    Mode GetMode() const override { return Mode::Save; }
    void Primitive(const char* name, PrimitivePtr p) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& rec) override;
    void Reference(const char* name, ReferenceAccess& ref) override;
    void Path(const char* name, PathAccess& path) override;
    void Poly(const char* name, PolyAccess& poly) override;

private:
    struct Frame {
        bool array;
        bool first;
    };
    RecordJsonWriter() = default;
    /// Writes the separator and, inside an object, the quoted key and the colon.
    void Key(const char* name);
    void Open(char bracket, bool array);
    void Close(char bracket);
    void WriteString(const std::string& text);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteInt(int v);

    std::vector<Frame> _frames;
    std::string _out;
};

}  // namespace engine
