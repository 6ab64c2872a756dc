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

using Channel = AnimatedProperty::ETransformChannel;

// The setters the built-in transform properties got, by channel; nullptr where another
// registration took the name first. Constant-initialised, so set before any initialiser runs.
const AnimatedProperty::FloatSetter* s_channelSetters[6] = {};

// The built-in setter of a channel: the same work as the clips' direct path.
void RegisterChannel(const std::string& name, Channel channel) {
    AnimatedProperty::FloatSetter setter = [channel](SceneObject& o, float v) {
        AnimatedProperty::ApplyChannel(o.GetTransform(), channel, v);
        return true;
    };
    if (AnimatedProperty::RegisterFloat(name, std::move(setter)))
        s_channelSetters[static_cast<int>(channel)] = AnimatedProperty::FindFloat(name);
}

const bool kBuiltIns = [] {
    RegisterChannel("position.x", Channel::PositionX);
    RegisterChannel("position.y", Channel::PositionY);
    RegisterChannel("scale.x", Channel::ScaleX);
    RegisterChannel("scale.y", Channel::ScaleY);
    RegisterChannel("rotation", Channel::Rotation);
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

AnimatedProperty::ETransformChannel AnimatedProperty::ChannelOf(const FloatSetter* setter) {
    if (!setter) return Channel::None;
    for (int c = 1; c < 6; ++c)
        if (s_channelSetters[c] == setter) return static_cast<Channel>(c);
    return Channel::None;
}

bool AnimatedProperty::HasFloat(const std::string& name) { return Floats().count(name) > 0; }

bool AnimatedProperty::HasColor(const std::string& name) { return Colors().count(name) > 0; }

}  // namespace engine
