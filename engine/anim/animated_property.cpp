#include "engine/anim/animated_property.h"

#include <unordered_map>

namespace engine {

namespace {

// Function-local tables: registrations run from static initialisers in any order.
std::unordered_map<std::string, AnimatedProperty::FloatSetter>& Floats() {
    static std::unordered_map<std::string, AnimatedProperty::FloatSetter> table;
    return table;
}

std::unordered_map<std::string, AnimatedProperty::ColorSetter>& Colors() {
    static std::unordered_map<std::string, AnimatedProperty::ColorSetter> table;
    return table;
}

bool SetPosition(SceneObject& o, float v, bool x) {
    Transform& t = o.GetTransform();
    Vector2 p = t.LocalPosition();
    (x ? p.x : p.y) = v;
    t.SetLocalPosition(p);
    return true;
}

bool SetScale(SceneObject& o, float v, bool x) {
    Transform& t = o.GetTransform();
    Vector2 s = t.LocalScale();
    (x ? s.x : s.y) = v;
    t.SetLocalScale(s);
    return true;
}

const bool kBuiltIns = [] {
    AnimatedProperty::RegisterFloat("position.x", [](SceneObject& o, float v) { return SetPosition(o, v, true); });
    AnimatedProperty::RegisterFloat("position.y", [](SceneObject& o, float v) { return SetPosition(o, v, false); });
    AnimatedProperty::RegisterFloat("scale.x", [](SceneObject& o, float v) { return SetScale(o, v, true); });
    AnimatedProperty::RegisterFloat("scale.y", [](SceneObject& o, float v) { return SetScale(o, v, false); });
    AnimatedProperty::RegisterFloat("rotation", [](SceneObject& o, float v) {
        o.GetTransform().SetLocalRotation(v);
        return true;
    });
    AnimatedProperty::RegisterFloat("active", [](SceneObject& o, float v) {
        bool on = v > 0.5f;
        // Only a change is applied, so an unchanged key does not re-run enable hooks.
        if (o.ActiveSelf() != on) o.SetActive(on);
        return true;
    });
    return true;
}();

}  // namespace

bool AnimatedProperty::RegisterFloat(const std::string& name, FloatSetter setter) {
    if (!setter || !Floats().emplace(name, std::move(setter)).second) return false;
    ++s_registrations;
    return true;
}

bool AnimatedProperty::RegisterColor(const std::string& name, ColorSetter setter) {
    if (!setter || !Colors().emplace(name, std::move(setter)).second) return false;
    ++s_registrations;
    return true;
}

bool AnimatedProperty::SetFloat(SceneObject& target, const std::string& name, float value) {
    auto it = Floats().find(name);
    return it != Floats().end() && it->second(target, value);
}

bool AnimatedProperty::SetColor(SceneObject& target, const std::string& name, Color value) {
    auto it = Colors().find(name);
    return it != Colors().end() && it->second(target, value);
}

const AnimatedProperty::FloatSetter* AnimatedProperty::FindFloat(const std::string& name) {
    // Entries are never removed, so the address of one lasts.
    auto it = Floats().find(name);
    return it == Floats().end() ? nullptr : &it->second;
}

const AnimatedProperty::ColorSetter* AnimatedProperty::FindColor(const std::string& name) {
    auto it = Colors().find(name);
    return it == Colors().end() ? nullptr : &it->second;
}

bool AnimatedProperty::HasFloat(const std::string& name) { return Floats().count(name) > 0; }

bool AnimatedProperty::HasColor(const std::string& name) { return Colors().count(name) > 0; }

}  // namespace engine
