#pragma once
// RecordJsonReader: reads a plain record (a type with Visit(FieldVisitor&)) from JSON text
// in the form RecordJsonWriter writes.
//
// - The text must be one JSON object (well-formed UTF-8); keys are matched by name, in any
//   order; keys the record does not declare are ignored.
// - A key missing from the text leaves its field unchanged (at its default for a fresh
//   record); so do missing "x"/"y" or "r"/"g"/"b"/"a" members of a vector or colour.
// - A value of the wrong type fails the read: an int needs an integer within int range
//   (1.0 is not one), float and double a number or "NaN"/"Infinity"/"-Infinity", a float a
//   number within float range, bool true or false, text and paths a string, records,
//   vectors and colours an object, lists an array.
// - The read stops at the first fault; fields read before it keep their new values, so
//   read into a fresh record when the old one must survive a bad text.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/field_visitor.h"

namespace engine {

class RecordJsonReader final : public FieldVisitor {
public:
    /// Reads the fields from the text. Returns false on a fault and, when error is given,
    /// sets it to one line naming the field and what was expected.
    static bool Read(std::string_view text, RecordAccess& record, std::string* error);

    Mode GetMode() const override { return Mode::Load; }
    void Primitive(const char* name, PrimitivePtr p) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& rec) override;
    void Reference(const char* name, ReferenceAccess& ref) override;
    void Path(const char* name, PathAccess& path) override;
    void Poly(const char* name, PolyAccess& poly) override;

private:
    struct Frame {
        const nlohmann::json* node;  // the object whose members are being read
        std::string where;           // its path for error lines ("_themeData")
    };
    /// The value for the next field: the pending list element, or the member of the
    /// current object with the name (nullptr when absent).
    struct Slot {
        const nlohmann::json* node = nullptr;
        std::string where;
    };
    RecordJsonReader() = default;
    Slot Take(const char* name);
    void Fail(const std::string& where, const std::string& what);
    bool ReadInt(const nlohmann::json& node, const std::string& where, int& out);
    bool ReadDouble(const nlohmann::json& node, const std::string& where, double& out);
    bool ReadFloat(const nlohmann::json& node, const std::string& where, float& out);
    /// Reads the named float members of an object (vectors and colours).
    void ReadFloatMembers(const Slot& slot, const char* const* names, float* const* fields,
                          int count);

    std::vector<Frame> _frames;
    Slot _element;
    bool _hasElement = false;
    bool _failed = false;
    std::string _error;
};

}  // namespace engine
