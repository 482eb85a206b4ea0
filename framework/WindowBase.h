#pragma once
// A window: a GameBase that lives in one of the UI root's window panels, made once by the
// window manager and from then on only shown and hidden.

#include "framework/GameBase.h"
#include "framework/WindowName.h"

namespace tessaly {

class WindowBase : public GameBase {
    TESSALY_COMPONENT(WindowBase, GameBase)

public:
    static void Describe(TypeBuilder<WindowBase>& t);

    // Plays effect_uiclick, then closes. A template binds it to its close button.
    virtual void Btn_CloseWindow();

    Depth m_Depth = Depth::Down;                        // set in the template
    WindowName m_WindowName = WindowName::Window_Game;  // set by OpenWindow on creation
};

}  // namespace tessaly
