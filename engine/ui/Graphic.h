#pragma once
// Base of everything the UI draws: a colour and whether hit tests see it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

class Graphic : public Component {
    TESSALY_COMPONENT(Graphic, Component)

public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

protected:
    bool WantsUpdate() const override { return false; }

    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
};

}  // namespace tessaly
