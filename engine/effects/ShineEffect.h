#pragma once
// A shine sweep over an image: a bright band (a child image named "Shine") crosses the
// object's rectangle from left to right. The band is cut to the rectangle by narrowing it at
// the edges, so no mask is needed.

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class GameObject;

class ShineEffect : public Component {
    TESSALY_COMPONENT(ShineEffect, Component)

public:
    static void Describe(TypeBuilder<ShineEffect>& t);

    // Sweeps once (or, with m_Loop, again after every m_LoopDelay) from the left edge.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Tween.IsPlaying(); }

    // Where the band stands: 0 before the left edge, 1 past the right one.
    float Location() const { return m_Location; }
    void SetLocation(float location);
    // The band object, made on first use.
    GameObject* Band();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { m_Tween.Kill(); }
    bool WantsUpdate() const override { return false; }

    float m_Duration = 0.6f;
    float m_Width = 0.25f;  // the band's width as a fraction of the rectangle's
    Color m_Color{1, 1, 1, 0.6f};
    std::shared_ptr<Sprite> m_Sprite;  // the band's picture; none: a plain band
    bool m_Loop = false;
    float m_LoopDelay = 1;
    bool m_PlayOnEnable = false;
    bool m_UnscaledTime = false;

private:
    float m_Location = 0;
    Ref<GameObject> m_Band;
    Tween m_Tween;
};

}  // namespace tessaly
