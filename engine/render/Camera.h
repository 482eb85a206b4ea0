#pragma once
// The scene camera. The world position of its object is subtracted from everything drawn and
// added to every screen point before hit tests, so moving it (a camera shake) moves the whole
// picture. Resting at the world origin it shows the world as it is.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

class Camera : public Component {
    TESSALY_COMPONENT(Camera, Component)

public:
    static void Describe(TypeBuilder<Camera>& t);

    // The first enabled camera of an active object; nullptr when there is none.
    static Camera* Main();
    // How far the main camera has moved the picture; zero with no camera.
    static Vector2 MainOffset();

    Vector2 Offset() const;
    // Screen pixels (y up) to world points and back; z passes through.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport units run 0..1 across the screen.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
