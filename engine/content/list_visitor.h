#pragma once
// ListVisitor: the names and types of declared fields, for developer tools.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"

namespace engine {

class Component;

/// One declared field: "_steps", "_steps[]" (the element), "_rec._x" (a record's field).
struct FieldInfo {
    std::string name;
    /// "int", "float", "double", "bool", "string", "Vector2", "Color", "list", "record",
    /// "Ref<SceneObject>", "Ref<Trail>", "TemplateRef<Ball>", "AssetRef<SkinsList>",
    /// "poly<ISequence>" (with ": Kind" when one is held).
    std::string type;
};

class ListVisitor final : public FieldVisitor {
public:
    /// The fields of a component, in declaration order.
    static std::vector<FieldInfo> Of(Component& c);

    const std::vector<FieldInfo>& Fields() const { return _fields; }

    Mode GetMode() const override { return Mode::List; }
    void Primitive(const char* name, PrimitivePtr p) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& rec) override;
    void Reference(const char* name, ReferenceAccess& ref) override;
    void Path(const char* name, PathAccess& path) override;
    void Poly(const char* name, PolyAccess& poly) override;

private:
    std::string Name(const char* name) const;
    void Add(const char* name, std::string type) { _fields.push_back({Name(name), std::move(type)}); }

    std::vector<FieldInfo> _fields;
    std::string _prefix;  // the enclosing field ("_steps[]" inside a list's element)
};

}  // namespace engine
