#pragma once
// JSON text of plain records, in the platform serializer's form: compact, keys in the
// order the record declares its fields, no key-value pair types. The full rules are in
// RecordJsonWriter and RecordJsonReader.
//
//   struct Wrapper {
//       std::vector<int> Array;
//       void Visit(engine::FieldVisitor& v) { v.Field("Array", Array); }
//   };
//   engine::JsonRecord::ToJson(w);              // {"Array":[3,1,2]}
#include <string>
#include <string_view>

#include "engine/content/field_visitor.h"
#include "engine/content/record_json_reader.h"
#include "engine/content/record_json_writer.h"

namespace engine {

class JsonRecord {
public:
    /// The record as one compact JSON object.
    template <VisitableRecord R>
    static std::string ToJson(R& record) {
        detail::RecordAccessImpl<R> access(record);
        return RecordJsonWriter::Write(access);
    }

    /// Reads the record's fields from the text; keys missing from it leave their fields
    /// unchanged. Returns false when the text is not a JSON object or a value has the
    /// wrong type; error (when given) then holds one line saying where and why. Fields read
    /// before the fault keep their new values, so read into a fresh record.
    template <VisitableRecord R>
    static bool FromJson(std::string_view text, R& record, std::string* error = nullptr) {
        detail::RecordAccessImpl<R> access(record);
        return RecordJsonReader::Read(text, access, error);
    }
};

}  // namespace engine
