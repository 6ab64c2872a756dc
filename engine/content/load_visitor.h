#pragma once
// LoadVisitor: sets declared fields from content JSON, checking every value's type.
// The first fault stops the load and is described in the ContentError; keys that no field
// declares are faults too (a misspelt field would otherwise be silently ignored).
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/field_visitor.h"

namespace engine {

class ReferenceScope;

class LoadVisitor final : public FieldVisitor {
public:
    /// Reads the fields of one object from a JSON object. scope resolves references (nullptr:
    /// the file holds no objects, as assets). err must outlive the visitor; its file and
    /// object are the caller's, the visitor fills field and message.
    LoadVisitor(const nlohmann::json& fields, const ReferenceScope* scope, ContentError& err,
                const char* ownerType = nullptr);
    /// Reads one value: the first field visited, whatever its name, takes all of `value`.
    static LoadVisitor ForValue(const nlohmann::json& value, const ReferenceScope* scope,
                                ContentError& err);

    /// Starts over on the fields of another object, keeping the buffers (one visitor serves
    /// a whole file).
    void Restart(const nlohmann::json& fields, const char* ownerType);
    /// Ends the load: reports the first key that no field took. True when nothing failed.
    bool Finish();
    bool Failed() const { return _err.Failed(); }

    Mode GetMode() const override { return Mode::Load; }
    void Primitive(const char* name, PrimitivePtr p) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& rec) override;
    void Reference(const char* name, ReferenceAccess& ref) override;
    void Path(const char* name, PathAccess& path) override;
    void Poly(const char* name, PolyAccess& poly) override;

private:
    struct Frame {
        const nlohmann::json* value;
        bool element;              // one value taken by the next field, else an object
        bool taken = false;        // element frames: the value was taken
        std::size_t used = 0;      // object frames: keys taken
        std::size_t foundStart = 0;
        const char* current = nullptr;  // object frames: the field being read
        std::size_t index = static_cast<std::size_t>(-1);  // element frames: list index
        bool kindKey = false;      // the object's "kind" key belongs to the poly, not a field
    };
    LoadVisitor(const nlohmann::json& value, bool element, const ReferenceScope* scope,
                ContentError& err);
    const nlohmann::json* Take(const char* name);
    void PushObject(const nlohmann::json& obj, bool kindKey);
    bool PopObject(const char* ownerType);
    void Fail(std::string message);
    void FailExpected(const char* what, const nlohmann::json& got);
    bool ResolveReference(const nlohmann::json& j, ReferenceAccess& ref);

    std::vector<Frame> _frames;
    std::vector<const nlohmann::json*> _found;  // values taken, for finding unknown keys
    const ReferenceScope* _scope;
    ContentError& _err;
    const char* _ownerType = nullptr;  // the component's type name, for messages
};

}  // namespace engine
