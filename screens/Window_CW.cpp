/*
 * Shows a message box with one or two buttons and keeps the time scale at zero while it is open.
 * The Show methods start with OpenCWOk or OpenCWYesNo, which switch the second button and drop the
 * old callbacks, then set the text and, where needed, a yes callback.
 */
#include "screens/Window_CW.h"

#include "engine/platform/Platform.h"
#include "framework/CoroutineManager.h"
#include "screens/ScreenCommon.h"
#include "services/AdManager.h"

namespace tessaly {

using namespace screens;

void Window_CW::Describe(TypeBuilder<Window_CW>& t) {
    t.Field("m_CWContent", &Window_CW::m_CWContent);
    t.Field("m_BtnNoGo", &Window_CW::m_BtnNoGo);
    t.Method("Btn_CWYes", &Window_CW::Btn_CWYes);
    t.Method("Btn_CWNo", &Window_CW::Btn_CWNo);
}

void Window_CW::OnOpen() {
    WindowBase::OnOpen();
    SetTimeScale(0);
}

void Window_CW::OnClose() {
    SetTimeScale(1);
    WindowBase::OnClose();
}

void Window_CW::OpenCWOk() {
    if (m_BtnNoGo) m_BtnNoGo->SetActive(false);
    m_YesCallback = nullptr;
    m_NoCallback = nullptr;
}

void Window_CW::OpenCWYesNo() {
    if (m_BtnNoGo) m_BtnNoGo->SetActive(true);
    m_YesCallback = nullptr;
    m_NoCallback = nullptr;
}

void Window_CW::SetContent(int languageId) {
    if (m_CWContent) m_CWContent->SetText(Lang(static_cast<LanguageID>(languageId)));
}

void Window_CW::ShowLackNet() {
    OpenCWOk();
    SetContent(static_cast<int>(LanguageID::TxtLackNet));
}

void Window_CW::ShowLackAD() {
    OpenCWOk();
    SetContent(static_cast<int>(LanguageID::TxtLackAD));
}

void Window_CW::ShowLackTime(Callback yesCallback) {
    OpenCWOk();
    SetContent(static_cast<int>(LanguageID::TxtLackNetTime));
    // Stored after OpenCWOk, which clears both callbacks and would otherwise wipe it.
    m_YesCallback = std::move(yesCallback);
}

void Window_CW::ShowWatchAD(Callback yesCallback) {
    OpenCWYesNo();
    SetContent(static_cast<int>(LanguageID::TxtWatchAD));
    m_YesCallback = [reward = std::move(yesCallback)]() {
        // Written on yes, so declining leaves the key as it was; ShowAppraise writes its key as
        // soon as the box is shown.
        SetGlobal(AppConst::KeyTipAD, "True");
        AdManager::Instance()->ShowRewardAd(reward);
    };
}

void Window_CW::ShowWatchHint(Callback yesCallback) {
    OpenCWYesNo();
    SetContent(static_cast<int>(LanguageID::TxtGetHint));
    m_YesCallback = [action = std::move(yesCallback)]() {
        SetGlobal(AppConst::KeyTipHint, "True");
        if (action) action();
    };
}

void Window_CW::ShowAppraise(Callback yesCallback) {
    OpenCWYesNo();
    SetContent(static_cast<int>(LanguageID::TxtAppraise));
    SetGlobal(AppConst::KeyTipAppraise, "True");
    m_YesCallback = [action = std::move(yesCallback)]() {
        // Btn_CWYes has closed the box and set the scale to 1 by now, so time is stopped again.
        // The delay below counts real time, which a zero scale does not hold up.
        SetTimeScale(0);
        Platform::OpenURL(AppConst::LikeUrl());
        if (action) CoroutineManager::Instance()->DelayRealTime(1, action);
    };
}

void Window_CW::Btn_CWYes() {
    Callback action = m_YesCallback;  // the action may Show again and replace the field
    // Closing comes before the action, so OnClose cannot undo a box or a time scale that the
    // action sets.
    OnClose();
    if (action) action();
    PlayClick();
}

void Window_CW::Btn_CWNo() {
    Callback action = m_NoCallback;
    OnClose();
    if (action) action();
    PlayClick();
}

}  // namespace tessaly
