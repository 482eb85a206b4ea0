#pragma once
// The top bar of a puzzle level: the won endings as icons, the win animation of an ending won
// in play, the help and settings buttons, and the clock pointer level scripts turn as the
// level timer.

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/effects/ShineEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Top : public WindowBase {
    TESSALY_COMPONENT(Window_Top, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Top>& t);

    void Init() override;
    void OnOpen() override;
    // The bar keeps its place below a tall screen's top inset when the window changes shape.
    void Refit(const UIRootFit& before) override;

    // Lights the icons of the endings of the open level already saved as won.
    void RefreshAchievement();
    // Lights icon index and plays its win animation (flip, grow, shake, shine).
    void GetAchievement(int index);

    void Btn_Help();
    void Btn_Setting();
    void Btn_Achievement(int index);

    // Backgrounds of the ending icons; this window never enables or disables them.
    std::vector<Ref<Image>> achievementBGs;
    std::vector<Ref<Image>> m_Achievements;
    Ref<RectTransform> m_UITopTrans;
    // The level timer's clock pointer: turned by level scripts, stopped by the level's ending.
    Ref<RectTransform> m_PointerTrans;
    Ref<RectTransform> m_GuidTrans;
    std::vector<Ref<ShineEffect>> m_AchievementShiny;
    std::vector<Sequence> m_AchievementTweeners;
    Tween m_UITopTweener;
    std::string levelName;

private:
    // The bar's slide down from y 0 to where it rests.
    Tween MakeSlide(RectTransform& bar);
};

}  // namespace tessaly
