#pragma once
// The settings window: vibration, music and sound-effect switches, sharing, and, only while a
// level is open, home and restart. It stops game time while open.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Game;

class Window_Setting : public WindowBase {
    TESSALY_COMPONENT(Window_Setting, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Setting>& t);

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    void Btn_Home();
    void Btn_Restart();
    void Btn_Shake();
    void Btn_SoundBGM();
    void Btn_SoundEffect();
    void Btn_Share();

    Ref<GameObject> m_GameShowGo;
    std::vector<Ref<Image>> m_Close;  // the "off" marks: [0] vibration, [1] music, [2] effects
    Ref<Window_Game> m_WindowGame;

private:
    void ShowMark(size_t index, bool on);
};

}  // namespace tessaly
