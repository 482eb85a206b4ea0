#pragma once
// Shows or hides an object over a time by its alpha: the canvas group on the object when it has
// one, else its graphic's colour alpha (up to the alpha it had when it woke).
//
// The effect factor is 1 when fully shown and 0 when hidden; Show and Hide tween it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class TransitionEffect : public Component {
    TESSALY_COMPONENT(TransitionEffect, Component)

public:
    static void Describe(TypeBuilder<TransitionEffect>& t);

    // From hidden to shown over the duration; done runs once it is shown. reset: start from
    // hidden rather than from where the factor stands.
    void Show(std::function<void()> done = {}, bool reset = true);
    void Hide(std::function<void()> done = {}, bool reset = true);
    bool IsPlaying() const { return m_Tween.IsPlaying(); }

    float EffectFactor() const { return m_EffectFactor; }
    void SetEffectFactor(float factor);
    float Duration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds < 0 ? 0 : seconds; }

protected:
    void Awake() override;
    void OnDestroy() override { m_Tween.Kill(); }
    bool WantsUpdate() const override { return false; }

    float m_EffectFactor = 1;
    float m_Duration = 1;
    bool m_UnscaledTime = false;

private:
    void Run(float from, float to, std::function<void()> done, bool reset);
    void ShowNow() { Show(); }
    void HideNow() { Hide(); }
    void Apply();

    float m_BaseAlpha = 1;
    bool m_Awake = false;
    Tween m_Tween;
};

}  // namespace tessaly
