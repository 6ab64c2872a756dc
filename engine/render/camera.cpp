/*
 * Keeps a process-wide list of enabled cameras and converts points between world, viewport and
 * screen space. Conversions pass through an unrotated frame centred on the camera, then scale by
 * the half height and the aspect taken from Screen at the time of the call, so a resized target
 * needs no update here. Enabling lists a camera, disabling or destroying it unlists it, and Main
 * picks from that list.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& Cameras() {
    // Never destroyed: cameras still alive at exit unlist themselves after statics go.
    static auto* list = new std::vector<Camera*>();
    return *list;
}
}  // namespace

Camera::~Camera() {
    Unlist();
}

void Camera::Visit(FieldVisitor& v) {
    v.Field("_orthographicSize", _orthographicSize);
    v.Field("_backgroundColor", _backgroundColor);
    // Loading fills the field directly, so the value goes through the setter to get its lower
    // limit.
    if (v.GetMode() == FieldVisitor::Mode::Load) SetOrthographicSize(_orthographicSize);
}

void Camera::OnEnable() {
    if (_listed) return;
    Cameras().push_back(this);
    _listed = true;
}

void Camera::OnDisable() {
    Unlist();
}

void Camera::Unlist() {
    // Makes a second call harmless, as when the destructor follows OnDisable.
    if (!_listed) return;
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _listed = false;
}

void Camera::SetOrthographicSize(float halfHeight) {
    // The floor keeps the size above zero, since the conversions divide by it.
    _orthographicSize = std::max(halfHeight, 1e-4f);
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Vector2 Camera::ToView(Vector2 world) const {
    const Transform& t = GetTransform();
    return (world - t.Position()).Rotated(-t.Rotation());
}

Vector2 Camera::FromView(Vector2 view) const {
    const Transform& t = GetTransform();
    return view.Rotated(t.Rotation()) + t.Position();
}

Vector2 Camera::WorldToViewportPoint(Vector2 world) const {
    Vector2 v = ToView(world);
    // With a half height of 5 and an aspect of 2, view (10, -5) gives (1, 0), the bottom-right
    // corner.
    return {0.5f + v.x / (2.0f * HalfWidth()), 0.5f + v.y / (2.0f * _orthographicSize)};
}

Vector2 Camera::ViewportToWorldPoint(Vector2 viewport) const {
    return FromView(
        {(viewport.x - 0.5f) * 2.0f * HalfWidth(), (viewport.y - 0.5f) * 2.0f * _orthographicSize});
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
    Vector2 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight())};
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(std::max(PixelWidth(), 1)),
                                 screen.y / static_cast<float>(std::max(PixelHeight(), 1))});
}

Affine2 Camera::WorldToPixel() const {
    const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // A 600 pixel high target at size 5 gives 60 pixels per unit; view y 5 then lands on row 300 -
    // 300 = 0, the top.
    const float ppu = h / (2.0f * _orthographicSize);
    // Pixel = centre + (view.x, -view.y) * ppu, view = R(-rot) * (world - position).
    const Transform& t = GetTransform();
    Affine2 toView = Affine2::TRS({}, -t.Rotation(), {1.0f, 1.0f}) *
                     Affine2{1, 0, 0, 1, -t.Position().x, -t.Position().y};
    Affine2 toPixel{ppu, 0, 0, -ppu, w * 0.5f, h * 0.5f};
    return toPixel * toView;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->Owner().CompareTag("MainCamera")) return c;
        // Remembered only as a fallback, because a tagged camera may come later in the list.
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
