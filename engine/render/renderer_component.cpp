#include "engine/render/renderer_component.h"

#include <cstdint>
#include <cstring>

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

std::vector<RendererComponent*>& Listed() {
    // Never destroyed: objects still alive at exit unlist themselves after statics go.
    static auto* list = new std::vector<RendererComponent*>();
    return *list;
}

std::uint64_t g_nextCreation = 0;

// Whether two names of the same length n, 4 <= n <= 16, are the same: two overlapping
// words each, compared without a call.
[[gnu::always_inline]] inline bool SameShortName(const char* p, const char* q, std::size_t n) {
    if (n >= 8) {
        std::uint64_t p0, p1, q0, q1;
        std::memcpy(&p0, p, 8);
        std::memcpy(&q0, q, 8);
        std::memcpy(&p1, p + n - 8, 8);
        std::memcpy(&q1, q + n - 8, 8);
        return ((p0 ^ q0) | (p1 ^ q1)) == 0;
    }
    std::uint32_t p0, p1, q0, q1;
    std::memcpy(&p0, p, 4);
    std::memcpy(&q0, q, 4);
    std::memcpy(&p1, p + n - 4, 4);
    std::memcpy(&q1, q + n - 4, 4);
    return ((p0 ^ q0) | (p1 ^ q1)) == 0;
}

// Whether two colours are the same bit for bit (a NaN the same NaN, -0 not 0).
[[gnu::always_inline]] inline bool SameBits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
}

// Whether a name fits SameShortName (all the usual ones do).
constexpr bool IsShortName(std::size_t n) { return n - 4 <= 12; }

// Whether two property names are the same, compared in place: the names are short, and
// the fluid and the effects set a colour by name every frame.
[[gnu::always_inline]] inline bool SameName(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (IsShortName(n)) return SameShortName(a.data(), b.data(), n);
    return std::memcmp(a.data(), b.data(), n) == 0;
}

// Clips reach the first renderer of their object through these names.
const bool kAnimatedProperties = [] {
    AnimatedProperty::RegisterColorOf<RendererComponent>(
        "Renderer.color", [](RendererComponent& r, Color c) { r.SetColor(c); });
    AnimatedProperty::RegisterFloatOf<RendererComponent>("Renderer.color.a",
                                                         [](RendererComponent& r, float a) {
                                                             Color c = r.GetColor();
                                                             c.a = a;
                                                             r.SetColor(c);
                                                         });
    // SetEnabled runs the enable hooks only on a change, so a held key costs nothing.
    AnimatedProperty::RegisterFloatOf<RendererComponent>(
        "Renderer.enabled", [](RendererComponent& r, float v) { r.SetEnabled(v > 0.5f); });
    return true;
}();

}  // namespace

RendererComponent::RendererComponent() : _creationIndex(++g_nextCreation) {}

RendererComponent::~RendererComponent() {
    Unlist();
}

void RendererComponent::Visit(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_sortingLayer", _sortingLayer);
    v.Field("_sortingOrder", _sortingOrder);
}

void RendererComponent::OnEnable() {
    if (_slot != kNoSlot) return;
    auto& list = Listed();
    _slot = list.size();
    list.push_back(this);
}

void RendererComponent::OnDisable() {
    Unlist();
}

void RendererComponent::Unlist() {
    if (_slot == kNoSlot) return;
    auto& list = Listed();
    // Swap-remove: the pass sorts anyway, so order in the list does not matter.
    RendererComponent* last = list.back();
    list[_slot] = last;
    last->_slot = _slot;
    list.pop_back();
    _slot = kNoSlot;
}

void RendererComponent::SetPropertyColor(const std::string& name, Color c) {
    // A short name is searched with no call on the way, so the search saves no registers.
    const std::size_t size = name.size();
    if (!IsShortName(size)) return SetPropertyColorOfAnyName(name, c);
    for (auto& [n, value] : _overrides)
        if (n.size() == size && SameShortName(n.data(), name.data(), size)) {
            if (SameBits(value, c)) return;
            value = c;
            ++s_colorOverrideChanges;
            return;
        }
    AddPropertyColor(name, c);
}

[[gnu::noinline]] void RendererComponent::SetPropertyColorOfAnyName(const std::string& name,
                                                                    Color c) {
    for (auto& [n, value] : _overrides)
        if (SameName(n, name)) {
            if (SameBits(value, c)) return;
            value = c;
            ++s_colorOverrideChanges;
            return;
        }
    AddPropertyColor(name, c);
}

// Apart, as the one above: the colour set each frame finds its override.
[[gnu::noinline]] void RendererComponent::AddPropertyColor(const std::string& name, Color c) {
    _overrides.emplace_back(name, c);
    ++s_colorOverrideChanges;
}

Color RendererComponent::GetPropertyColor(const std::string& name) const {
    for (const auto& [n, value] : _overrides)
        if (SameName(n, name)) return value;
    if (name == "_Color") return _color;
    return DefaultPropertyColor(name);
}

bool RendererComponent::HasPropertyOverride(const std::string& name) const {
    for (const auto& o : _overrides)
        if (SameName(o.first, name)) return true;
    return false;
}

void RendererComponent::SetPropertyFloat(const std::string& name, float value) {
    for (auto& [n, v] : _floatOverrides)
        if (SameName(n, name)) {
            v = value;
            return;
        }
    _floatOverrides.emplace_back(name, value);
}

float RendererComponent::GetPropertyFloat(const std::string& name, float fallback) const {
    for (const auto& [n, v] : _floatOverrides)
        if (SameName(n, name)) return v;
    return fallback;
}

bool RendererComponent::HasPropertyFloat(const std::string& name) const {
    for (const auto& o : _floatOverrides)
        if (SameName(o.first, name)) return true;
    return false;
}

void RendererComponent::ClearOverrides() {
    if (!_overrides.empty()) ++s_colorOverrideChanges;
    _overrides.clear();
    _floatOverrides.clear();
}

Color RendererComponent::DefaultPropertyColor(const std::string&) const {
    return Color::White();
}

const std::vector<RendererComponent*>& RendererComponent::EnabledRenderers() {
    return Listed();
}

bool RendererComponent::DrawsBefore(const RendererComponent& a, const RendererComponent& b) {
    if (a._sortingLayer != b._sortingLayer) return a._sortingLayer < b._sortingLayer;
    if (a._sortingOrder != b._sortingOrder) return a._sortingOrder < b._sortingOrder;
    return a._creationIndex < b._creationIndex;
}

}  // namespace engine
