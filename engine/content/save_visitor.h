#pragma once
// SaveVisitor: writes declared fields as content JSON, in the form the loader reads.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/field_visitor.h"

namespace engine {

class SceneObject;

class SaveVisitor final : public FieldVisitor {
public:
    /// Writes into `out` (made an object). References are written as paths from scopeRoot;
    /// one that points outside it (or any, with no scopeRoot) is written as null and logged.
    SaveVisitor(nlohmann::ordered_json& out, const SceneObject* scopeRoot, std::string where = {});
    /// References that could not be written as paths.
    int Unresolved() const { return _unresolved; }

    Mode GetMode() const override { return Mode::Save; }
    void Primitive(const char* name, PrimitivePtr p) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& rec) override;
    void Reference(const char* name, ReferenceAccess& ref) override;
    void Path(const char* name, PathAccess& path) override;
    void Poly(const char* name, PolyAccess& poly) override;

    /// A float as the shortest decimal that reads back as the same float (0.1f -> 0.1).
    static double ShortestDouble(float f);

private:
    nlohmann::ordered_json& Put(const char* name, nlohmann::ordered_json value);

    std::vector<nlohmann::ordered_json*> _frames;
    const SceneObject* _scope;
    std::string _where;
    int _unresolved = 0;
};

}  // namespace engine
