#pragma once
// FieldVisitor: one declaration of a component's (or record's) authored fields, used to
// load them from content, save them, clone live objects and list them for tools.
//
//   void Basket::Visit(engine::FieldVisitor& v) {
//       v.Field("_stayTime", _stayTime);          // float
//       v.Field("_fluid", _fluid);                // Ref<Fluids>: a component in the template
//       v.Field("_hitFx", _hitFx);                // TemplateRef<SceneObject>: another template
//       v.Field("_skins", _skins);                // AssetRef<SkinsList>: an asset by path
//       v.Field("_steps", _steps);                // std::vector<std::unique_ptr<ISequence>>
//   }
//
// Supported field types: int, float, double, bool, std::string, Vector2, Color, enums
// (stored as their int value), Ref<SceneObject>, Ref<T> for a component T, TemplateRef<T>,
// AssetRef<T>, plain records with a `void Visit(FieldVisitor&)` member,
// std::unique_ptr<Base> of a registered polymorphic base, and std::vector of any of these.
// Visit must declare the same fields in the same order every time for a given state: the
// cloner copies field to field in declaration order.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/kind_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Component;
class FieldVisitor;

/// A reference by path to a template in the resource store ("templates/ball"); T is
/// SceneObject or the component type expected on the template's root.
template <typename T>
struct TemplateRef {
    std::string path;
    /// The template's root object (not in any scene), or nullptr when the path is empty or
    /// does not load (the error is logged once).
    SceneObject* Prototype() const;
    /// The T on the template's root, or nullptr.
    T* Get() const;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const TemplateRef& o) const { return path == o.path; }
};

/// A reference by path to an asset record ("assets/skins/red"); shared and cached.
template <typename T>
struct AssetRef {
    std::string path;
    /// The loaded asset, or nullptr when the path is empty or does not load.
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AssetRef& o) const { return path == o.path; }
};

/// Pointer to one primitive field.
using PrimitivePtr = std::variant<int*, float*, double*, bool*, std::string*, Vector2*, Color*>;

/// Type-erased access to one std::vector field.
struct ListAccess {
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    /// Visits element i as a field named "".
    virtual void VisitElement(FieldVisitor& v, std::size_t i) = 0;
    /// Visits a default element that is not in the list (tools list the element's fields).
    virtual void VisitDefault(FieldVisitor& v) = 0;
};

/// Type-erased access to a nested plain record.
struct RecordAccess {
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

/// Type-erased access to a reference field (to an object or a component of the template).
struct ReferenceAccess {
    virtual ~ReferenceAccess() = default;
    /// The expected type: SceneObject or a component type.
    virtual const std::type_info& Type() const = 0;
    virtual bool IsObject() const = 0;
    virtual Object* Get() const = 0;
    /// Sets the target; returns false when it is not of the expected type.
    virtual bool Set(Object* target) = 0;
};

/// Type-erased access to a template or asset path field.
struct PathAccess {
    virtual ~PathAccess() = default;
    virtual bool IsAsset() const = 0;
    virtual const std::type_info& Type() const = 0;
    virtual std::string& Path() = 0;
};

/// Type-erased access to a polymorphic owned field.
struct PolyAccess {
    virtual ~PolyAccess() = default;
    virtual const std::type_info& Base() const = 0;
    /// Registered kind name of the held object; empty when none.
    virtual std::string Kind() const = 0;
    /// Replaces the held object with a new default one of the kind; false if unknown.
    virtual bool Create(const std::string& kind) = 0;
    virtual void Reset() = 0;
    virtual void VisitFields(FieldVisitor& v) = 0;
    /// True when an object is held (registered kind or not).
    virtual bool HasValue() const = 0;
    /// The registry entry of the held object; nullptr when none is held or it is unregistered.
    virtual const KindRegistry::Entry* KindEntry() const = 0;
    /// Replaces the held object with a new default one of the entry's kind; false when the
    /// entry is of another base.
    virtual bool CreateFrom(const KindRegistry::Entry& e) = 0;
};

/// Declares whether a type is a plain record (has Visit(FieldVisitor&)).
template <typename T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.Visit(v); } &&
                          !std::is_base_of_v<Object, T>;

class FieldVisitor {
public:
    enum class Mode { Load, Save, Clone, List };
    virtual ~FieldVisitor() = default;
    virtual Mode GetMode() const = 0;

    // The visitor's entry points; the Field() templates below route to them.
    virtual void Primitive(const char* name, PrimitivePtr p) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Record(const char* name, RecordAccess& rec) = 0;
    virtual void Reference(const char* name, ReferenceAccess& ref) = 0;
    virtual void Path(const char* name, PathAccess& path) = 0;
    virtual void Poly(const char* name, PolyAccess& poly) = 0;

    void Field(const char* n, int& v) { Primitive(n, &v); }
    void Field(const char* n, float& v) { Primitive(n, &v); }
    void Field(const char* n, double& v) { Primitive(n, &v); }
    void Field(const char* n, bool& v) { Primitive(n, &v); }
    void Field(const char* n, std::string& v) { Primitive(n, &v); }
    void Field(const char* n, Vector2& v) { Primitive(n, &v); }
    void Field(const char* n, Color& v) { Primitive(n, &v); }

    template <typename E>
        requires std::is_enum_v<E>
    void Field(const char* n, E& v) {
        int i = static_cast<int>(v);
        Primitive(n, &i);
        v = static_cast<E>(i);
    }

    template <typename T>
    void Field(const char* n, Ref<T>& r);

    template <typename T>
    void Field(const char* n, TemplateRef<T>& r);

    template <typename T>
    void Field(const char* n, AssetRef<T>& r);

    template <VisitableRecord T>
    void Field(const char* n, T& rec);

    template <typename B>
    void Field(const char* n, std::unique_ptr<B>& p);

    template <typename T>
    void Field(const char* n, std::vector<T>& list);
};

// ---- implementation of the routing templates ----

namespace detail {

template <typename T>
struct RefAccessImpl final : ReferenceAccess {
    Ref<T>& r;
    explicit RefAccessImpl(Ref<T>& ref) : r(ref) {}
    const std::type_info& Type() const override { return typeid(T); }
    bool IsObject() const override { return std::is_same_v<T, SceneObject>; }
    Object* Get() const override { return r.Get(); }
    bool Set(Object* target) override {
        if (!target) {
            r.Reset();
            return true;
        }
        T* t = dynamic_cast<T*>(target);
        if (!t) return false;
        r.Reset(t);
        return true;
    }
};

template <typename T, bool Asset>
struct PathAccessImpl final : PathAccess {
    std::string& p;
    explicit PathAccessImpl(std::string& path) : p(path) {}
    bool IsAsset() const override { return Asset; }
    const std::type_info& Type() const override { return typeid(T); }
    std::string& Path() override { return p; }
};

template <typename T>
struct RecordAccessImpl final : RecordAccess {
    T& rec;
    explicit RecordAccessImpl(T& r) : rec(r) {}
    void VisitFields(FieldVisitor& v) override { rec.Visit(v); }
};

template <typename B>
struct PolyAccessImpl final : PolyAccess {
    std::unique_ptr<B>& p;
    explicit PolyAccessImpl(std::unique_ptr<B>& ptr) : p(ptr) {}
    const std::type_info& Base() const override { return typeid(B); }
    std::string Kind() const override {
        const auto* e = KindEntry();
        return e ? e->name : std::string();
    }
    bool Create(const std::string& kind) override {
        const auto* e = KindRegistry::Find(typeid(B), kind);
        if (!e) return false;
        p.reset(static_cast<B*>(e->create()));
        return true;
    }
    void Reset() override { p.reset(); }
    void VisitFields(FieldVisitor& v) override {
        if (const auto* e = KindEntry()) e->visit(static_cast<void*>(p.get()), v);
    }
    bool HasValue() const override { return p != nullptr; }
    const KindRegistry::Entry* KindEntry() const override {
        return p ? KindRegistry::FindByType(typeid(B), typeid(*p)) : nullptr;
    }
    bool CreateFrom(const KindRegistry::Entry& e) override {
        if (*e.base != typeid(B)) return false;
        p.reset(static_cast<B*>(e.create()));
        return true;
    }
};

template <typename T>
struct ListAccessImpl final : ListAccess {
    std::vector<T>& v;
    explicit ListAccessImpl(std::vector<T>& vec) : v(vec) {}
    std::size_t Size() const override { return v.size(); }
    void Resize(std::size_t n) override { v.resize(n); }
    void VisitElement(FieldVisitor& fv, std::size_t i) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v[i];
            fv.Field("", b);
            v[i] = b;
        } else {
            fv.Field("", v[i]);
        }
    }
    void VisitDefault(FieldVisitor& fv) override {
        T element{};
        fv.Field("", element);
    }
};

}  // namespace detail

template <typename T>
void FieldVisitor::Field(const char* n, Ref<T>& r) {
    detail::RefAccessImpl<T> a(r);
    Reference(n, a);
}

template <typename T>
void FieldVisitor::Field(const char* n, TemplateRef<T>& r) {
    detail::PathAccessImpl<T, false> a(r.path);
    Path(n, a);
}

template <typename T>
void FieldVisitor::Field(const char* n, AssetRef<T>& r) {
    detail::PathAccessImpl<T, true> a(r.path);
    Path(n, a);
}

template <VisitableRecord T>
void FieldVisitor::Field(const char* n, T& rec) {
    detail::RecordAccessImpl<T> a(rec);
    Record(n, a);
}

template <typename B>
void FieldVisitor::Field(const char* n, std::unique_ptr<B>& p) {
    detail::PolyAccessImpl<B> a(p);
    Poly(n, a);
}

template <typename T>
void FieldVisitor::Field(const char* n, std::vector<T>& list) {
    detail::ListAccessImpl<T> a(list);
    List(n, a);
}

// ---- template and asset references (the stores live in resource_store.cpp and
// asset_store.cpp) ----

namespace detail {
/// The prototype of the template at path; nullptr (logged once) when it does not load.
SceneObject* LoadTemplatePrototype(const std::string& path);
/// The first component of obj that `accept` takes; nullptr for no obj or no match.
Component* FindComponentOn(SceneObject* obj, bool (*accept)(Component*));
/// The asset at path; nullptr (logged once) when it does not load.
Asset* LoadAssetRecord(const std::string& path);
/// Logs once that the asset at path is not of the expected type.
void ReportAssetType(const std::string& path, const std::type_info& expected);
}  // namespace detail

template <typename T>
SceneObject* TemplateRef<T>::Prototype() const {
    return path.empty() ? nullptr : detail::LoadTemplatePrototype(path);
}

template <typename T>
T* TemplateRef<T>::Get() const {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return Prototype();
    } else {
        Component* c = detail::FindComponentOn(
            Prototype(), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
        return c ? dynamic_cast<T*>(c) : nullptr;
    }
}

template <typename T>
T* AssetRef<T>::Get() const {
    if (path.empty()) return nullptr;
    Asset* a = detail::LoadAssetRecord(path);
    if (!a) return nullptr;
    T* t = dynamic_cast<T*>(a);
    if (!t) detail::ReportAssetType(path, typeid(T));
    return t;
}

}  // namespace engine
