#pragma once
// The strength of a tone laid over a graphic: 0 shows its own colour, 1 multiplies it by the
// tone colour (a dimmed "not yet" look by default). Alpha is left alone.
//
// Colour changes made by others are noticed and become the new own colour.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

class Graphic;

class ToneEffect : public Component {
    TESSALY_COMPONENT(ToneEffect, Component)

public:
    static void Describe(TypeBuilder<ToneEffect>& t);

    float EffectFactor() const { return m_EffectFactor; }
    void SetEffectFactor(float factor);
    Color ToneColor() const { return m_ToneColor; }
    void SetToneColor(Color c);

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

    float m_EffectFactor = 1;
    Color m_ToneColor{0.35f, 0.35f, 0.35f, 1};

private:
    void Apply();

    bool m_HasBase = false;
    Color m_BaseColor;
    Color m_Applied;
};

}  // namespace tessaly
