#pragma once
// Alpha and input switches for a whole subtree.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

class CanvasGroup : public Component {
    TESSALY_COMPONENT(CanvasGroup, Component)

public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float a) { m_Alpha = math::Clamp01(a); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }

protected:
    bool WantsUpdate() const override { return false; }

    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

}  // namespace tessaly
