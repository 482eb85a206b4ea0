#pragma once
// The one confirmation dialog: a text and either OK or Yes and No, each with an optional
// action. Every dialog of the game is one of the Show operations. It stops game time while
// open: open it through the window manager, then call one Show.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_CW : public WindowBase {
    TESSALY_COMPONENT(Window_CW, WindowBase)

public:
    using Callback = std::function<void()>;
    static void Describe(TypeBuilder<Window_CW>& t);

    void OnOpen() override;
    void OnClose() override;

    // OK only (the Yes button serves as OK); both actions none.
    void OpenCWOk();
    // Yes and No; both actions none.
    void OpenCWYesNo();

    // No network (OK).
    void ShowLackNet();
    // No advertisement available (OK).
    void ShowLackAD();
    // Network time missing (OK runs yesCallback: the time request asks again).
    void ShowLackTime(Callback yesCallback);
    // Watch an advertisement for battery; Yes saves "TipAD" and shows the rewarded video with
    // yesCallback as its reward action.
    void ShowWatchAD(Callback yesCallback);
    // Buy a hint; Yes saves "TipHint" (so later purchases skip this) and runs yesCallback.
    void ShowWatchHint(Callback yesCallback);
    // Rate the game; Yes stops time, opens the store page and runs yesCallback 1 s of real
    // time later. Showing it saves "Appraise".
    void ShowAppraise(Callback yesCallback);

    // Close first, then the action (which may open this dialog again), then the click sound.
    void Btn_CWYes();
    void Btn_CWNo();

    Ref<Text> m_CWContent;
    Ref<GameObject> m_BtnNoGo;
    Callback m_YesCallback;
    Callback m_NoCallback;

private:
    void SetContent(int languageId);
};

}  // namespace tessaly
