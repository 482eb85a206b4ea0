/*
 * Tints a graphic by multiplying its base colour by a blend between white and the tone colour, and
 * reapplies the tint whenever the factor or tone changes.
 */
#include "engine/effects/ToneEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace tessaly {

void ToneEffect::Describe(TypeBuilder<ToneEffect>& t) {
    t.Field("m_EffectFactor", &ToneEffect::m_EffectFactor)
        .Field("m_ToneColor", &ToneEffect::m_ToneColor);
    t.Method("SetEffectFactor", &ToneEffect::SetEffectFactor);
}

void ToneEffect::Awake() {
    Apply();
}

void ToneEffect::SetEffectFactor(float factor) {
    m_EffectFactor = math::Clamp01(factor);
    Apply();
}

void ToneEffect::SetToneColor(Color c) {
    m_ToneColor = c;
    Apply();
}

void ToneEffect::Apply() {
    auto* g = GetGameObject() ? GetGameObject()->GetComponent<Graphic>() : nullptr;
    if (!g) return;
    Color now = g->GetColor();
    bool changedByOthers =
        m_HasBase && (now.r != m_Applied.r || now.g != m_Applied.g || now.b != m_Applied.b);
    // A colour that differs from the last one applied was set elsewhere and becomes the new base.
    // Otherwise the old base stays, so tints don't pile up: base 0.8 with tone 0.5 and factor 0.5
    // gives 0.6, and factor 0 brings back 0.8.
    if (!m_HasBase || changedByOthers) m_BaseColor = now;
    m_HasBase = true;
    float f = math::Clamp01(m_EffectFactor);
    Color out = now;
    out.r = m_BaseColor.r * math::Lerp(1, m_ToneColor.r, f);
    out.g = m_BaseColor.g * math::Lerp(1, m_ToneColor.g, f);
    out.b = m_BaseColor.b * math::Lerp(1, m_ToneColor.b, f);
    g->SetColor(out);
    m_Applied = out;
}

}  // namespace tessaly
