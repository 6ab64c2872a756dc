#include "engine/content/list_visitor.h"

#include <utility>

#include "engine/content/type_names.h"
#include "engine/core/component.h"

namespace engine {

std::vector<FieldInfo> ListVisitor::Of(Component& c) {
    ListVisitor v;
    c.Visit(v);
    return v._fields;
}

std::string ListVisitor::Name(const char* name) const {
    if (!*name) return _prefix + "[]";
    return _prefix.empty() ? std::string(name) : _prefix + "." + name;
}

void ListVisitor::Primitive(const char* name, PrimitivePtr p) {
    static const char* const kNames[] = {"int", "float", "double", "bool", "string", "Vector2", "Color"};
    Add(name, kNames[p.index()]);
}

void ListVisitor::List(const char* name, ListAccess& list) {
    Add(name, "list");
    std::string outer = std::exchange(_prefix, Name(name));
    list.VisitDefault(*this);
    _prefix = std::move(outer);
}

void ListVisitor::Record(const char* name, RecordAccess& rec) {
    Add(name, "record");
    std::string outer = std::exchange(_prefix, Name(name));
    rec.VisitFields(*this);
    _prefix = std::move(outer);
}

void ListVisitor::Reference(const char* name, ReferenceAccess& ref) {
    Add(name, "Ref<" + TypeNames::Of(ref.Type()) + ">");
}

void ListVisitor::Path(const char* name, PathAccess& path) {
    Add(name, std::string(path.IsAsset() ? "AssetRef<" : "TemplateRef<") + TypeNames::Of(path.Type()) + ">");
}

void ListVisitor::Poly(const char* name, PolyAccess& poly) {
    std::string kind = poly.Kind();
    Add(name, "poly<" + TypeNames::Of(poly.Base()) + ">" + (kind.empty() ? "" : ": " + kind));
    if (kind.empty()) return;
    std::string outer = std::exchange(_prefix, Name(name));
    poly.VisitFields(*this);
    _prefix = std::move(outer);
}

}  // namespace engine
