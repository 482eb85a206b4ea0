/*
 * Fades an object by writing one factor between 0 and 1 into the alpha of its canvas group or,
 * without one, its graphic. Show and Hide both go through Run, which starts a tween that calls
 * SetEffectFactor, and that clamps the factor and hands it to Apply. Nothing reaches the object
 * until Awake or Run has set m_Awake.
 */
#include "engine/effects/TransitionEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tessaly {

void TransitionEffect::Describe(TypeBuilder<TransitionEffect>& t) {
    t.Field("m_EffectFactor", &TransitionEffect::m_EffectFactor)
        .Field("m_Duration", &TransitionEffect::m_Duration)
        .Field("m_UnscaledTime", &TransitionEffect::m_UnscaledTime);
    t.Method("Show", &TransitionEffect::ShowNow)
        .Method("Hide", &TransitionEffect::HideNow)
        .Method("SetEffectFactor", &TransitionEffect::SetEffectFactor);
}

void TransitionEffect::Awake() {
    if (auto* g = GetGameObject()->GetComponent<Graphic>()) m_BaseAlpha = g->GetColor().a;
    m_Awake = true;
    Apply();
}

void TransitionEffect::SetEffectFactor(float factor) {
    m_EffectFactor = math::Clamp01(factor);
    Apply();
}

void TransitionEffect::Apply() {
    // A factor set this early is only stored; Awake applies it.
    if (!m_Awake) return;
    if (auto* group = GetGameObject()->GetComponent<CanvasGroup>()) {
        group->SetAlpha(m_EffectFactor);
    } else if (auto* g = GetGameObject()->GetComponent<Graphic>()) {
        Color c = g->GetColor();
        // Scales the remembered alpha, not the current one, so repeated calls do not compound: a
        // base of 0.8 at factor 0.5 gives 0.4 each time.
        c.a = m_BaseAlpha * m_EffectFactor;
        g->SetColor(c);
    }
}

void TransitionEffect::Show(std::function<void()> done, bool reset) {
    Run(0, 1, std::move(done), reset);
}

void TransitionEffect::Hide(std::function<void()> done, bool reset) {
    Run(1, 0, std::move(done), reset);
}

void TransitionEffect::Run(float from, float to, std::function<void()> done, bool reset) {
    if (!m_Awake) {  // not yet awake (inactive): take the colour as it stands now
        if (auto* g = GetGameObject()->GetComponent<Graphic>()) m_BaseAlpha = g->GetColor().a;
        m_Awake = true;
    }
    // The old tween goes first, so that two never drive the factor at once.
    m_Tween.Kill();
    if (reset) SetEffectFactor(from);
    m_Tween =
        TweenValue<float>([this] { return m_EffectFactor; },
                          [this](const float& f) { SetEffectFactor(f); }, to, m_Duration, this);
    m_Tween.SetEase(Ease::Linear).SetRealTime(m_UnscaledTime);
    if (done) m_Tween.OnComplete(std::move(done));
}

}  // namespace tessaly
