/*
 * Exposes a window's layer and close action to templates; the close action plays the click sound,
 * then calls OnClose.
 */
#include "framework/WindowBase.h"

#include "framework/SoundManager.h"

namespace tessaly {

void WindowBase::Describe(TypeBuilder<WindowBase>& t) {
    t.Field("m_Depth", &WindowBase::m_Depth);
    t.Method("Btn_CloseWindow", &WindowBase::Btn_CloseWindow);
}

void WindowBase::Btn_CloseWindow() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick, 1.0f, false);
    OnClose();
}

}  // namespace tessaly
