/*
 * Tracks the enabled cameras and converts points between screen, viewport and world by shifting
 * with the camera's x and y. OnEnable and OnDisable keep the list that Main picks from, and
 * viewport-to-world conversions go through screen pixels. No zoom or rotation is applied, so one
 * world unit is one pixel.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screen.h"

namespace tessaly {
namespace {
// Enabled cameras, oldest first; handles so a destroyed camera never lingers.
std::vector<Ref<Camera>>& Cameras() {
    // Built on first use, so it does not depend on the initialization order of other statics.
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>&) {}

void Camera::OnEnable() {
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    auto& list = Cameras();
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

Camera* Camera::Main() {
    auto& list = Cameras();
    // Empty handles go first, since the loop below dereferences each one.
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    for (auto& c : list)
        if (c->IsActiveAndEnabled()) return c.Get();
    return nullptr;
}

Vector2 Camera::MainOffset() {
    Camera* c = Main();
    return c ? c->Offset() : Vector2{0, 0};
}

Vector2 Camera::Offset() const {
    Vector3 p = Transform().Position();
    return {p.x, p.y};
}

// With the camera at (10, 5), screen (100, 50) becomes world (110, 55); WorldToScreenPoint undoes
// it.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 o = Offset();
    return {screen.x + o.x, screen.y + o.y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 o = Offset();
    return {world.x - o.x, world.y - o.y, world.z};
}

// On a screen 800 wide, x 400 gives 0.5.
Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(Screen::Width()),
            screen.y / static_cast<float>(Screen::Height()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::Width()),
            viewport.y * static_cast<float>(Screen::Height()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

}  // namespace tessaly
