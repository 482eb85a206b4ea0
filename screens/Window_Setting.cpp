/*
 * Shows the saved switches as "off" marks on opening and flips one per tap, changing the setting
 * and its mark together. Home and restart hand over to Window_Game before the window closes
 * itself. Sharing hides the window for the capture and brings it back from a callback.
 */
#include "screens/Window_Setting.h"

#include "framework/Extension.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "levelengine/LevelBase.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_Game.h"

namespace tessaly {

using namespace screens;

void Window_Setting::Describe(TypeBuilder<Window_Setting>& t) {
    t.Field("m_GameShowGo", &Window_Setting::m_GameShowGo);
    t.Field("m_Close", &Window_Setting::m_Close);
    t.Method("Btn_Home", &Window_Setting::Btn_Home);
    t.Method("Btn_Restart", &Window_Setting::Btn_Restart);
    t.Method("Btn_Shake", &Window_Setting::Btn_Shake);
    t.Method("Btn_SoundBGM", &Window_Setting::Btn_SoundBGM);
    t.Method("Btn_SoundEffect", &Window_Setting::Btn_SoundEffect);
    t.Method("Btn_Share", &Window_Setting::Btn_Share);
}

void Window_Setting::Init() {
    WindowBase::Init();
    m_WindowGame = GetWindow<Window_Game>(WindowName::Window_Game);
}

void Window_Setting::ShowMark(size_t index, bool on) {
    if (index < m_Close.size() && m_Close[index]) m_Close[index]->GetGameObject()->SetActive(on);
}

void Window_Setting::OnOpen() {
    WindowBase::OnOpen();
    // A mark means "off", so it shows on the opposite of the saved value; a setting not saved yet
    // counts as on.
    ShowMark(0, Global(AppConst::KeyShake, "True") != "True");
    ShowMark(1, Extension::ToFloat(Global(AppConst::KeySoundBGM, "1")) == 0);
    ShowMark(2, Extension::ToFloat(Global(AppConst::KeySoundEffect, "1")) == 0);
    SetTimeScale(0);
    Window_Game* game = m_WindowGame.Get();
    if (m_GameShowGo) m_GameShowGo->SetActive(game && game->m_LevelNow);
}

void Window_Setting::OnClose() {
    WindowBase::OnClose();
    SetTimeScale(1);
}

void Window_Setting::Btn_Home() {
    PlayClick();
    if (Window_Game* game = m_WindowGame.Get()) game->BackMain();
    OnClose();
}

void Window_Setting::Btn_Restart() {
    PlayClick();
    if (Window_Game* game = m_WindowGame.Get()) game->OpenLevel(game->m_LevelNowIndex);
    OnClose();
}

void Window_Setting::Btn_Shake() {
    PlayClick();
    bool was = Extension::ToBool(Global(AppConst::KeyShake, "True"));
    SetGlobal(AppConst::KeyShake, was ? "False" : "True");
    // was is the state before the tap: if vibration was on, it is off now and its mark must show.
    ShowMark(0, was);
    MyUtility::Shake(1);
}

void Window_Setting::Btn_SoundBGM() {
    // Only exactly 1 counts as on here, while OnOpen marks only 0 as off. A saved 0.5 thus opens
    // without a mark, and the first tap raises it to 1.
    bool on = Extension::ToFloat(Global(AppConst::KeySoundBGM, "1")) != 1;
    SoundManager::Instance()->SetVolumeBGM(on ? 1.0f : 0.0f);
    ShowMark(1, !on);
    PlayClick();
}

void Window_Setting::Btn_SoundEffect() {
    bool on = Extension::ToFloat(Global(AppConst::KeySoundEffect, "1")) != 1;
    SoundManager::Instance()->SetVolumeEffect(on ? 1.0f : 0.0f);
    ShowMark(2, !on);
    // The click comes after the volume change, so it is played under the new setting.
    PlayClick();
}

void Window_Setting::Btn_Share() {
    PlayClick();
    // Hidden without OnClose, so time stays stopped while the screen is captured without it.
    GetGameObject()->SetActive(false);
    UIRoot* root = UIRoot::Instance();
    Ref<Window_Setting> self(this);
    auto back = [self] {
        // The window may be gone by the time the capture ends; sharing then goes ahead without it.
        if (Window_Setting* w = self.Get()) w->GetGameObject()->SetActive(true);
        MyUtility::Share();
    };
    // With no root there is nothing to capture with, so the window returns and sharing starts at
    // once.
    if (root)
        root->CaptureShare(back);
    else
        back();
}

}  // namespace tessaly
