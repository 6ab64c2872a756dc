#include "engine/content/load_visitor.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/content/content_path.h"
#include "engine/content/object_path.h"
#include "engine/content/reference_scope.h"
#include "engine/content/type_names.h"
#include "engine/content/type_registry.h"
#include "engine/core/scene_object.h"

namespace engine {

using nlohmann::json;

namespace {
bool ReadInt(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!(d >= INT_MIN && d <= INT_MAX) || std::floor(d) != d) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool ReadDouble(const json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

bool ReadFloat(const json& j, float& out) {
    double d = 0;
    if (!ReadDouble(j, d)) return false;
    out = static_cast<float>(d);
    return std::isfinite(out);
}

bool ReadVector2(const json& j, Vector2& out) {
    // The record form {"x": .., "y": ..} is what saved records use; accept it too.
    if (j.is_object()) {
        if (j.size() != 2 || !j.contains("x") || !j.contains("y")) return false;
        return ReadFloat(j["x"], out.x) && ReadFloat(j["y"], out.y);
    }
    if (!j.is_array() || j.size() != 2) return false;
    return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const json& j, Color& out) {
    if (j.is_object()) {
        Color c;
        for (auto& [k, v] : j.items()) {
            float* ch = k == "r" ? &c.r : k == "g" ? &c.g : k == "b" ? &c.b : k == "a" ? &c.a : nullptr;
            if (!ch || !ReadFloat(v, *ch)) return false;
        }
        out = c;
        return true;
    }
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return false;
        Color c;
        if (!ReadFloat(j[0], c.r) || !ReadFloat(j[1], c.g) || !ReadFloat(j[2], c.b)) return false;
        if (j.size() == 4 && !ReadFloat(j[3], c.a)) return false;
        out = c;
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

std::string KnownKinds(const std::type_info& base) {
    std::string out;
    for (const auto* e : KindRegistry::KindsOf(base)) out += (out.empty() ? "" : ", ") + e->name;
    return out.empty() ? std::string("none registered") : "known: " + out;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

LoadVisitor::LoadVisitor(const json& fields, const ReferenceScope* scope, ContentError& err,
                         const char* ownerType)
    : LoadVisitor(fields, false, scope, err) {
    _ownerType = ownerType;
}

LoadVisitor::LoadVisitor(const json& value, bool element, const ReferenceScope* scope,
                         ContentError& err)
    : _scope(scope), _err(err) {
    _frames.reserve(8);
    Frame f{&value, element};
    _frames.push_back(f);
}

void LoadVisitor::Restart(const json& fields, const char* ownerType) {
    _frames.clear();
    _frames.push_back(Frame{&fields, false});
    _found.clear();
    _ownerType = ownerType;
}

LoadVisitor LoadVisitor::ForValue(const json& value, const ReferenceScope* scope, ContentError& err) {
    return LoadVisitor(value, true, scope, err);
}

bool LoadVisitor::Finish() {
    if (!_err.Failed() && _frames.size() == 1 && !_frames[0].element)
        PopObject(_ownerType);
    return !_err.Failed();
}

const json* LoadVisitor::Take(const char* name) {
    if (_err.Failed()) return nullptr;
    Frame& f = _frames.back();
    if (f.element) {
        if (f.taken) return nullptr;
        f.taken = true;
        return f.value;
    }
    f.current = name;
    // A view: the key's length is taken once, not again at each key compared on the way.
    auto it = f.value->find(std::string_view(name));
    if (it == f.value->end()) return nullptr;
    ++f.used;
    _found.push_back(&*it);
    return &*it;
}

void LoadVisitor::PushObject(const json& obj, bool kindKey) {
    Frame f{&obj, false};
    f.foundStart = _found.size();
    f.kindKey = kindKey;
    if (kindKey) f.used = 1;
    _frames.push_back(f);
}

bool LoadVisitor::PopObject(const char* ownerType) {
    Frame& f = _frames.back();
    if (!_err.Failed() && f.used < f.value->size()) {
        for (auto it = f.value->begin(); it != f.value->end(); ++it) {
            if (f.kindKey && it.key() == "kind") continue;
            bool taken = false;
            for (std::size_t i = f.foundStart; i < _found.size() && !taken; ++i)
                taken = _found[i] == &*it;
            if (taken) continue;
            f.current = it.key().c_str();
            Fail(ownerType ? std::string("unknown field of ") + ownerType : "unknown field");
            break;
        }
    }
    _found.resize(f.foundStart);
    if (_frames.size() > 1) _frames.pop_back();
    return !_err.Failed();
}

void LoadVisitor::Fail(std::string message) {
    if (_err.Failed()) return;
    std::string path;
    for (const Frame& f : _frames) {
        if (f.element) {
            if (f.index != static_cast<std::size_t>(-1)) {
                path += '[';
                path += std::to_string(f.index);
                path += ']';
            }
        } else if (f.current) {
            if (!path.empty()) path += '.';
            path += f.current;
        }
    }
    _err.field = std::move(path);
    _err.message = std::move(message);
}

void LoadVisitor::FailExpected(const char* what, const json& got) {
    Fail(std::string("expected ") + what + ", got " + ContentError::Describe(got));
}

void LoadVisitor::Primitive(const char* name, PrimitivePtr p) {
    const json* j = Take(name);
    if (!j) return;
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                if (!ReadInt(*j, *v)) FailExpected("an integer", *j);
            } else if constexpr (std::is_same_v<T, float>) {
                if (!ReadFloat(*j, *v)) FailExpected("a number", *j);
            } else if constexpr (std::is_same_v<T, double>) {
                if (!ReadDouble(*j, *v)) FailExpected("a number", *j);
            } else if constexpr (std::is_same_v<T, bool>) {
                if (j->is_boolean())
                    *v = j->get<bool>();
                else
                    FailExpected("true or false", *j);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (j->is_string())
                    *v = j->get_ref<const std::string&>();
                else
                    FailExpected("a string", *j);
            } else if constexpr (std::is_same_v<T, Vector2>) {
                if (!ReadVector2(*j, *v)) FailExpected("[x, y]", *j);
            } else if constexpr (std::is_same_v<T, Color>) {
                if (!ReadColor(*j, *v)) FailExpected("[r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"", *j);
            }
        },
        p);
}

void LoadVisitor::List(const char* name, ListAccess& list) {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) return FailExpected("an array", *j);
    list.Resize(j->size());
    for (std::size_t i = 0; i < j->size() && !_err.Failed(); ++i) {
        Frame f{&(*j)[i], true};
        f.index = i;
        _frames.push_back(f);
        list.VisitElement(*this, i);
        _frames.pop_back();
    }
}

void LoadVisitor::Record(const char* name, RecordAccess& rec) {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_object()) return FailExpected("an object", *j);
    PushObject(*j, false);
    rec.VisitFields(*this);
    if (!PopObject(nullptr)) return;
}

bool LoadVisitor::ResolveReference(const json& j, ReferenceAccess& ref) {
    std::string path, component, id;
    int index = 0;
    if (j.is_string()) {
        path = j.get_ref<const std::string&>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            std::string_view k = key;
            if ((k == "ref" || k == "component" || k == "id") && !it->is_string()) {
                Fail("\"" + key + "\" of a reference: expected a string, got " +
                     ContentError::Describe(*it));
                return false;
            }
            if (k == "ref") {
                path = it->get_ref<const std::string&>();
            } else if (k == "component") {
                component = it->get_ref<const std::string&>();
            } else if (k == "id") {
                id = it->get_ref<const std::string&>();
            } else if (k == "index") {
                if (!ReadInt(*it, index) || index < 0) {
                    Fail("\"index\" of a reference: expected a whole number from 0, got " +
                         ContentError::Describe(*it));
                    return false;
                }
            } else {
                Fail("unknown key \"" + key + "\" in a reference (expected ref, component, id or index)");
                return false;
            }
        }
        if (!j.contains("ref")) {
            Fail("a reference object needs \"ref\": the object path");
            return false;
        }
    } else {
        FailExpected("null, an object path or {\"ref\": path, \"component\": type}", j);
        return false;
    }
    if (!_scope) {
        Fail("references to objects are not possible here (this file holds no objects)");
        return false;
    }
    SceneObject* obj = _scope->FindObject(path);
    if (!obj) {
        Fail("no object at path " + Quoted(path));
        return false;
    }
    auto want = [&ref] { return TypeNames::Of(ref.Type()); };
    if (ref.IsObject()) {
        if (!component.empty() || !id.empty()) {
            Fail("a reference to an object takes no \"component\" or \"id\"");
            return false;
        }
        ref.Set(obj);
        return true;
    }
    if (!id.empty()) {
        Component* c = _scope->FindById(*obj, id);
        if (!c) {
            Fail("object " + Quoted(path) + " has no component with id " + Quoted(id));
            return false;
        }
        if (!ref.Set(c)) {
            Fail("expected a reference to a " + want() + ", got a " + ComponentRegistry::NameOf(*c));
            return false;
        }
        return true;
    }
    int seen = 0;
    for (const auto& c : obj->Components()) {
        if (!c->Alive()) continue;
        if (!component.empty()) {
            const ComponentRegistry::Entry* e = ComponentRegistry::EntryOf(*c);
            if (e ? e->name != component : component != c->TypeName()) continue;
            if (seen++ < index) continue;
            if (!ref.Set(c.get())) {
                Fail("expected a reference to a " + want() + ", got a " + component);
                return false;
            }
            return true;
        }
        if (!ref.Set(c.get())) continue;
        if (seen++ < index) {
            ref.Set(nullptr);
            continue;
        }
        return true;
    }
    const std::string what = component.empty() ? want() : component;
    Fail("object " + Quoted(path) + " has no " + what +
         (index > 0 ? " number " + std::to_string(index) + " (counting from 0)" : std::string()));
    return false;
}

void LoadVisitor::Reference(const char* name, ReferenceAccess& ref) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
        ref.Set(nullptr);
        return;
    }
    ResolveReference(*j, ref);
}

void LoadVisitor::Path(const char* name, PathAccess& path) {
    const json* j = Take(name);
    if (!j) return;
    const char* what = path.IsAsset() ? "an asset path" : "a template path";
    if (j->is_null()) {
        path.Path().clear();
        return;
    }
    if (!j->is_string()) return FailExpected(what, *j);
    const std::string& p = j->get_ref<const std::string&>();
    if (p.empty()) {
        path.Path().clear();
        return;
    }
    std::string why;
    if (!ContentPath::Check(p, why))
        return Fail(std::string(path.IsAsset() ? "bad asset path " : "bad template path ") +
                    Quoted(p) + ": " + why);
    std::string key = path.IsAsset() ? ContentPath::AssetKey(p) : ContentPath::TemplateKey(p);
    if (!ContentPath::Exists(key))
        return Fail(std::string(path.IsAsset() ? "asset " : "template ") + Quoted(p) +
                    " not found (no file " + ContentPath::FileOf(key) + ")");
    path.Path() = p;
}

void LoadVisitor::Poly(const char* name, PolyAccess& poly) {
    const json* j = Take(name);
    if (!j) return;
    if (j->is_null()) {
        poly.Reset();
        return;
    }
    auto base = [&poly] { return TypeNames::Of(poly.Base()); };
    if (!j->is_object()) return FailExpected(("null or an object with a \"kind\" of " + base()).c_str(), *j);
    auto kind = j->find("kind");
    if (kind == j->end() || !kind->is_string())
        return Fail("expected an object with a \"kind\" of " + base() +
                    (kind == j->end() ? std::string(", got no \"kind\"")
                                      : ", got \"kind\": " + ContentError::Describe(*kind)));
    const std::string& k = kind->get_ref<const std::string&>();
    if (!poly.Create(k)) return Fail("unknown kind " + Quoted(k) + " of " + base() + " (" + KnownKinds(poly.Base()) + ")");
    PushObject(*j, true);
    poly.VisitFields(*this);
    PopObject(k.c_str());
}

}  // namespace engine
