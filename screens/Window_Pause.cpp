/*
 * WindowBase acts first in both methods, then the clock and the banner follow; on close the banner
 * goes in every case, while the clock's restart depends on three other windows.
 */
#include "screens/Window_Pause.h"

#include "screens/ScreenCommon.h"
#include "services/AdManager.h"

namespace tessaly {

using namespace screens;

void Window_Pause::OnOpen() {
    WindowBase::OnOpen();
    SetTimeScale(0);
    AdManager::Instance()->ShowBannerMed();
}

void Window_Pause::OnClose() {
    WindowBase::OnClose();
    AdManager::Instance()->HideBannerMed();
    if (!WindowShown(WindowName::Window_Hint) && !WindowShown(WindowName::Window_Setting) &&
        !WindowShown(WindowName::Window_CW))
        SetTimeScale(1);
}

}  // namespace tessaly
