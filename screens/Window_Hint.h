#pragma once
// The step hint: the picture and text of one step of a level, paged with next and previous.
// An owned step (reached in play or bought) shows free; another costs 25 battery after a
// confirmation asked until the player first says yes. It stops game time while shown.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Game;

class Window_Hint : public WindowBase {
    TESSALY_COMPONENT(Window_Hint, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Hint>& t);

    void Init() override;
    // Picks the level and the first step; the window shows only through RefreshHint.
    void OnOpen() override;
    void OnClose() override;

    // Shows step m_HintIndex when owned, else closes and starts its purchase.
    void RefreshHint();
    // Pays for the step key, saves it and shows it.
    void GetHint(const std::string& key);
    void GetHintCallback(const std::string& keyName);
    void Btn_NextPrev(int index);

    std::string StepKey(int index) const;

    Ref<Image> m_HintPic;
    std::vector<Ref<Image>> m_NextPrevs;  // [0] next, [1] previous
    Ref<Image> m_WatchADSign;
    Ref<Text> m_HintText;
    Ref<Window_Game> m_WindowGame;
    std::string m_LevelName;
    int m_HintIndex = 0;
    int m_HintMax = 0;

private:
    void ShowButton(size_t index, bool on);
};

}  // namespace tessaly
