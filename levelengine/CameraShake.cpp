/*
 * The camera's rest position is read only when a camera is first taken over; later shakes of that
 * same camera, and the final restore, write it back.
 */
#include "levelengine/CameraShake.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "levelengine/Timing.h"

namespace tessaly {

void CameraShake::Shake(Object* owner, double duration, float strength, int vibrato,
                        float randomness, bool fadeOut) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    GameObject* go = camera->GetGameObject();
    // In mid-shake the camera stands off its rest, so its present position must not be read as a
    // new one: the old tween dies first, then the old rest is written back.
    if (m_Moved && m_Camera.Get() == go) {
        m_Tween.Kill();
        go->Transform().SetPosition(m_Rest);
    } else {
        Restore();
        m_Camera = go;
        m_Rest = go->Transform().Position();
        m_Moved = true;
    }
    m_Tween = Owned(TweenShakeCamera(*go, duration, strength, vibrato, randomness, fadeOut), owner);
}

void CameraShake::Restore() {
    if (!m_Moved) return;
    m_Tween.Kill();
    if (GameObject* go = m_Camera.Get()) go->Transform().SetPosition(m_Rest);
    m_Camera.Reset();
    m_Moved = false;
}

}  // namespace tessaly
