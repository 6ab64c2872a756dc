/*
 * Fills a record by letting its Visit call back into a reader that walks a JSON tree in step with
 * it. The two load functions parse the text, build the reader on the root value and pass it to
 * Visit. The reader keeps one cursor, _node, which a Scope moves into a list element or nested
 * record and puts back afterwards. Each callback looks its field up from the cursor. An absent
 * field keeps its value without an error, while a wrong kind of value also leaves the field alone
 * but adds a message.
 */
#pragma once
// Loads a Visit-able record from JSON, for the animation tests: objects by field name,
// lists as arrays, Vector2 as {"x","y"}, Color as {"r","g","b","a"}, enums as ints,
// asset and template paths as strings. Every mismatch is recorded in Errors().
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/field_visitor.h"

namespace anim_test {

class JsonRecordReader final : public engine::FieldVisitor {
public:
    // Only the address of root is kept, so the JSON value must outlive the reader.
    explicit JsonRecordReader(const nlohmann::json& root) : _node(&root) {}

    Mode GetMode() const override { return Mode::Load; }
    const std::vector<std::string>& Errors() const { return _errors; }

    void Primitive(const char* name, engine::PrimitivePtr p) override {
        const nlohmann::json* n = Child(name);
        if (!n) return;
        // Dereferencing the pointer held in the variant picks the Read overload by exact type, so
        // a new alternative in PrimitivePtr needs its own overload here to compile.
        std::visit([&](auto* field) { Read(name, *n, *field); }, p);
    }
    void List(const char* name, engine::ListAccess& list) override {
        const nlohmann::json* n = Child(name);
        if (!n) return;
        if (!n->is_array()) return Fail(name, "an array");
        // The list is sized first, so every index visited below exists; an empty array leaves an
        // empty list.
        list.Resize(n->size());
        for (std::size_t i = 0; i < n->size(); ++i) {
            // Elements are visited with an empty name, which Child answers with the cursor itself,
            // so the cursor has to sit on element i before the visit.
            Scope s(*this, &(*n)[i]);
            list.VisitElement(*this, i);
        }
    }
    void Record(const char* name, engine::RecordAccess& rec) override {
        const nlohmann::json* n = Child(name);
        if (!n) return;
        if (!n->is_object()) return Fail(name, "an object");
        Scope s(*this, n);
        rec.VisitFields(*this);
    }
    // Object references and polymorphic fields are passed over: they keep their values and add no
    // error.
    void Reference(const char*, engine::ReferenceAccess&) override {}
    void Path(const char* name, engine::PathAccess& path) override {
        const nlohmann::json* n = Child(name);
        if (!n) return;
        if (!n->is_string()) return Fail(name, "a path string");
        path.Path() = n->get<std::string>();
    }
    void Poly(const char*, engine::PolyAccess&) override {}

private:
    // Moves the cursor for one block and restores it on any way out. Nested scopes unwind in
    // reverse order, so the fields after a nested record are again looked up in the parent.
    struct Scope {
        JsonRecordReader& r;
        const nlohmann::json* saved;
        Scope(JsonRecordReader& reader, const nlohmann::json* n) : r(reader), saved(reader._node) { r._node = n; }
        ~Scope() { r._node = saved; }
    };
    const nlohmann::json* Child(const char* name) const {
        if (!*name) return _node;  // a list element
        // Under a value that is not an object, every named field counts as absent.
        if (!_node->is_object()) return nullptr;
        auto it = _node->find(name);
        return it == _node->end() ? nullptr : &*it;
    }
    void Fail(const char* name, const char* expected) {
        _errors.push_back(std::string("field \"") + name + "\": expected " + expected);
    }
    void Read(const char* name, const nlohmann::json& n, int& v) {
        // A number written with a fraction, such as 2.0, is rejected here even when its value is
        // whole; the float and double overloads take either form.
        if (n.is_number_integer()) v = n.get<int>();
        else Fail(name, "an int");
    }
    void Read(const char* name, const nlohmann::json& n, float& v) {
        if (n.is_number()) v = n.get<float>();
        else Fail(name, "a number");
    }
    void Read(const char* name, const nlohmann::json& n, double& v) {
        if (n.is_number()) v = n.get<double>();
        else Fail(name, "a number");
    }
    void Read(const char* name, const nlohmann::json& n, bool& v) {
        if (n.is_boolean()) v = n.get<bool>();
        else Fail(name, "true or false");
    }
    void Read(const char* name, const nlohmann::json& n, std::string& v) {
        if (n.is_string()) v = n.get<std::string>();
        else Fail(name, "a string");
    }
    void Read(const char* name, const nlohmann::json& n, engine::Vector2& v) {
        if (!n.is_object()) return Fail(name, "{\"x\", \"y\"}");
        // A missing component keeps what the field already held, so {"x": 3} changes only x.
        v.x = n.value("x", v.x);
        v.y = n.value("y", v.y);
    }
    void Read(const char* name, const nlohmann::json& n, engine::Color& v) {
        if (!n.is_object()) return Fail(name, "{\"r\", \"g\", \"b\", \"a\"}");
        v.r = n.value("r", v.r);
        v.g = n.value("g", v.g);
        v.b = n.value("b", v.b);
        v.a = n.value("a", v.a);
    }

    const nlohmann::json* _node;
    std::vector<std::string> _errors;
};

/// Parses text and loads it into the record; errors (parse or field) go to errors.
template <typename T>
T LoadRecordText(const std::string& text, std::vector<std::string>* errors = nullptr) {
    T out{};
    // The false turns parse exceptions off; bad text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (errors) errors->push_back("not valid JSON");
        return out;
    }
    JsonRecordReader r(j);
    out.Visit(r);
    // A completed load replaces what the caller's list held, while the parse and open failures
    // append to it.
    if (errors) *errors = r.Errors();
    return out;
}

/// Reads the file and loads it into the record.
template <typename T>
T LoadRecordFile(const std::string& path, std::vector<std::string>* errors = nullptr) {
    std::ifstream in(path);
    if (!in) {
        if (errors) errors->push_back("cannot open " + path);
        return T{};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadRecordText<T>(ss.str(), errors);
}

}  // namespace anim_test
