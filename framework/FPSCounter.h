#pragma once
// A development frame-rate display in the debug window, counted over real time and refreshed
// every m_UpdateShowDeltaTime seconds.

#include "engine/core/Component.h"

namespace tessaly {

class FPSCounter : public Component {
    TESSALY_COMPONENT(FPSCounter, Component)

public:
    ~FPSCounter() override;

    double m_LastUpdateShowTime = 0;
    double m_UpdateShowDeltaTime = 0.1;
    int m_FrameUpdate = 0;
    int m_FPS = 0;

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    int m_Panel = 0;
};

}  // namespace tessaly
