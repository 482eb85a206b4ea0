#pragma once
// A shake of the scene camera that belongs to a level (Levels 3 and 16): the shake dies with
// the level, and Restore (the level's OnClose) puts the camera back where it stood before the
// first shake, so no later screen is left off centre by a shake cut short.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class CameraShake {
public:
    // Shakes the main camera's position for duration seconds, owned by owner; nothing without
    // a camera. A shake started while one runs replaces it around the same rest.
    void Shake(Object* owner, double duration, float strength, int vibrato, float randomness,
               bool fadeOut);
    // The shake stopped and the camera back at its rest; nothing when it never moved.
    void Restore();
    bool Moved() const { return m_Moved; }

private:
    Tween m_Tween;
    Ref<GameObject> m_Camera;
    Vector3 m_Rest;
    bool m_Moved = false;
};

}  // namespace tessaly
