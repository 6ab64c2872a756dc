#pragma once
// AnimatedProperty: named float and colour setters that clips can drive.
//
// Clips bind curves to properties by name, so the animation layer needs no knowledge of the
// components it animates. Built in: "position.x", "position.y", "rotation" (degrees),
// "scale.x", "scale.y" (local transform) and "active" (the object's active flag, on above
// 0.5). Other layers register their own, usually from a static initialiser in the .cpp of
// the component they touch:
//
//   static const bool kRadius = engine::AnimatedProperty::RegisterFloatOf<ShapeRenderer>(
//       "ShapeRenderer.radius", [](ShapeRenderer& r, float radius) { r.SetRadius(radius); });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

class AnimatedProperty {
public:
    /// Applies a value to the object; false when the object has nothing to apply it to.
    using FloatSetter = std::function<bool(SceneObject& target, float value)>;
    using ColorSetter = std::function<bool(SceneObject& target, Color value)>;

    /// Adds a float property; false (and the first one kept) when the name is taken.
    static bool RegisterFloat(const std::string& name, FloatSetter setter);
    /// Adds a colour property; false (and the first one kept) when the name is taken.
    static bool RegisterColor(const std::string& name, ColorSetter setter);

    /// A float property applied to the first component C of the target object.
    template <typename C, typename F>
    static bool RegisterFloatOf(const std::string& name, F fn) {
        return RegisterFloat(name, [fn, last = LastFound<C>{}](SceneObject& o, float v) mutable {
            C* c = last.Find(o);
            if (!c) return false;
            fn(*c, v);
            return true;
        });
    }
    /// A colour property applied to the first component C of the target object.
    template <typename C, typename F>
    static bool RegisterColorOf(const std::string& name, F fn) {
        return RegisterColor(name, [fn, last = LastFound<C>{}](SceneObject& o, Color v) mutable {
            C* c = last.Find(o);
            if (!c) return false;
            fn(*c, v);
            return true;
        });
    }

    /// Sets the named float property on the object; false when unknown or not applicable.
    static bool SetFloat(SceneObject& target, const std::string& name, float value);
    /// Sets the named colour property on the object; false when unknown or not applicable.
    static bool SetColor(SceneObject& target, const std::string& name, Color value);
    static bool HasFloat(const std::string& name);
    static bool HasColor(const std::string& name);
    /// The setter registered under the name, or nullptr; it stays valid for the whole run.
    static const FloatSetter* FindFloat(const std::string& name);
    static const ColorSetter* FindColor(const std::string& name);
    /// The number of properties registered so far: a name not found may be found once it grows.
    static std::size_t Registrations() { return s_registrations; }

    /// The local transform value a built-in float property drives; None for every other one.
    enum class ETransformChannel : std::uint8_t { None, PositionX, PositionY, ScaleX, ScaleY, Rotation };
    /// The channel whose built-in setter this is (a FindFloat result); None for any other
    /// setter, nullptr included, and for a name another setter took before the built-in one.
    static ETransformChannel ChannelOf(const FloatSetter* setter);
    /// Applies a value exactly as the built-in setter of the channel does, without the call
    /// through its std::function (clips drive these every frame). Not for None.
    static void ApplyChannel(Transform& t, ETransformChannel channel, float value) {
        switch (channel) {
            case ETransformChannel::Rotation:
                t.SetLocalRotation(value);
                return;
            case ETransformChannel::PositionX:
            case ETransformChannel::PositionY: {
                Vector2 p = t.LocalPosition();
                (channel == ETransformChannel::PositionX ? p.x : p.y) = value;
                t.SetLocalPosition(p);
                return;
            }
            case ETransformChannel::ScaleX:
            case ETransformChannel::ScaleY: {
                Vector2 s = t.LocalScale();
                (channel == ETransformChannel::ScaleX ? s.x : s.y) = value;
                t.SetLocalScale(s);
                return;
            }
            case ETransformChannel::None:
                return;
        }
    }

private:
    static inline std::size_t s_registrations = 0;
    /// The first C of the object a property was last applied to, so that a clip driving one
    /// object every frame does not search its components every frame. Components are only
    /// ever added after the others, so a C found first stays first while it lives.
    template <typename C>
    struct LastFound {
        const SceneObject* object = nullptr;
        Ref<C> component;
        C* Find(SceneObject& o) {
            if (object == &o)
                if (C* c = component.Get()) return c;
            return FindAnew(o);
        }
        // Apart from Find, so that the check every frame runs without the search's frame.
        [[gnu::noinline]] C* FindAnew(SceneObject& o) {
            C* c = o.GetComponent<C>();
            object = &o;
            component.Reset(c);
            return c;
        }
    };
};

}  // namespace engine
