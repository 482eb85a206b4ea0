#pragma once
// The level-select screen, the first screen of the game. For now it shows its texts and the
// battery; the level list, the level info panel and the refill come with the screens.

#include <functional>

#include "framework/WindowBase.h"

namespace tessaly {

class Text;
class RectTransform;

class Window_Game : public WindowBase {
    TESSALY_COMPONENT(Window_Game, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Game>& t);

    void Init() override;
    void OnOpen() override;

    // Adds num to the battery (negative spends), saves and shows it, and gives true; when the
    // battery would fall below 0 nothing changes and it gives false.
    bool AddSubBattery(int num, std::function<void()> failBack = {});
    // The saved battery shown with "%".
    void ShowBattery();

    Ref<Text> m_BatteryText;
    Ref<Text> m_BatteryDesText;
    Ref<RectTransform> m_GameRoot;

    Ref<GameBase> m_LevelNow;  // the open level; none on the list
    int m_LevelNowIndex = 0;
    int m_LevelMax = 39;  // index of the last regular level
};

}  // namespace tessaly
