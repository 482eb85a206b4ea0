#pragma once
// A pause window: stops game time and shows the banner while open. Closing restarts time only
// when no hint, settings or confirmation window is still up.

#include "framework/WindowBase.h"

namespace tessaly {

class Window_Pause : public WindowBase {
    TESSALY_COMPONENT(Window_Pause, WindowBase)

public:
    void OnOpen() override;
    void OnClose() override;
};

}  // namespace tessaly
