#pragma once
// The screen after every ending: destroys the level, plays the outcome sound, shows the
// failure or success panel, a role animation and a wave text of the level type, and offers
// next, restart, home, a step hint and sharing.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/SoundManager.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Game;

class Window_Result : public WindowBase {
    TESSALY_COMPONENT(Window_Result, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Result>& t);

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    // panelType 1 success, 0 failure; levelType 0..3; animType picks the role animation of
    // that type; textType (0 or 1) the wave text. The window must already be open.
    void ShowResult(int panelType, int levelType, int animType, int textType);

    void Btn_Next();
    void Btn_Restart();
    void Btn_Other();
    void Btn_GetHint();
    void Btn_Share();

    // The letters of one wave text, built once; real time, kept, paused.
    Sequence CreateTxtSequence(const std::string& txt);

    Ref<Text> m_SampleText;
    Ref<RectTransform> m_TextRoot;
    std::vector<Ref<GameObject>> role0AnimGos;
    std::vector<Ref<GameObject>> role1AnimGos;
    std::vector<Ref<GameObject>> role2AnimGos;
    std::vector<Ref<GameObject>> role3AnimGos;
    std::map<int, std::vector<Ref<GameObject>>> roleAnimGos;
    Ref<GameObject> showAnim;
    std::vector<Ref<GameObject>> m_FailSuccessGos;  // [0] failure, [1] success
    Ref<GameObject> m_NextGo;
    std::array<Sequence, 2> role0TextTweeners;
    std::array<Sequence, 2> role1TextTweeners;
    std::array<Sequence, 2> role2TextTweeners;
    std::array<Sequence, 2> role3TextTweeners;
    std::map<int, std::array<Sequence, 2>> textTweeners;
    std::array<SoundName, 2> m_MusicName{SoundName::effect_failed, SoundName::effect_success};
    Ref<Window_Game> m_WindowGame;
};

}  // namespace tessaly
