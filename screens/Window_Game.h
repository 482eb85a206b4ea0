#pragma once
// The level-select screen, the first screen and the one the player always returns to: the
// level list by pages, the level info panel and the start of a level, the holder of the open
// level (the only place that destroys one), and the battery with its refill on network time.
//
// It is never closed; its per-frame step (the refill) runs also while a level is open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/WindowBase.h"

namespace tessaly {

class LevelBase;

class Window_Game : public WindowBase {
    TESSALY_COMPONENT(Window_Game, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Game>& t);
    Window_Game();

    void Init() override;
    void OnOpen() override;

    // Adds num (negative spends), saves and shows it with "%" and the time to full, and gives
    // true. When the battery would fall below 0 nothing changes, the ad battery offer opens
    // with failBack as its follow-up, and it gives false.
    bool AddSubBattery(int num, std::function<void()> failBack = {});
    // One refill step on the network clock.
    void CollectBattery();
    // The ad battery offer: refused with a floating text at 100 or more.
    void WatchAd(std::function<void()> callback);
    // Pays the game cost and opens the level; none when it cannot pay or cannot be made.
    LevelBase* OpenLevel(int levelIndex);
    void CloseLevelNow();
    void BackMain();

    void RefreshLevel();
    void RefreshAchievement();
    void RefreshPage();
    void RefreshPageShow();

    // The swipe, bound in the template to the list's drag events.
    void BeginDrag();
    void Drag();
    void EndDrag();

    void Btn_OpenLevelInfo(int levelIndex);
    void Btn_CloseLevelInfo();
    void Btn_Start();
    void Btn_AddBattery();
    void Btn_Setting();
    void Btn_Like();
    void Btn_Share();
    void Btn_MoreGame();
    void Btn_Store();

    // The saved battery (0 when unreadable).
    static int SavedBattery();
    // The level name of a LevelInfo row ("" when the row is missing).
    static std::string LevelNameOf(int levelIndex);

    Ref<Text> m_BatteryText;
    Ref<Text> m_BatteryDesText;
    Ref<Text> m_LevelNameText;
    Ref<Text> m_LevelNameText2;
    std::vector<std::shared_ptr<Sprite>> m_RoleHead;
    std::vector<Color> headColor;
    Ref<GameObject> info1;
    std::vector<Ref<Image>> m_Achievements;
    std::vector<Ref<Text>> m_AchievementsText;
    Ref<GameObject> info2;
    Ref<Image> m_Achievement;
    Ref<Text> m_AchievementText;
    Ref<RectTransform> m_GameRoot;
    Ref<RectTransform> m_UIPhoneTrans;
    Ref<RectTransform> m_UILevelTrans;
    std::vector<Ref<GameObject>> m_AndroidHideGos;
    Ref<RectTransform> levelLayout;
    std::vector<Ref<RectTransform>> page;
    std::vector<Ref<Image>> point;
    Sequence m_UIPhoneTweener;
    Tween m_UILevelTweener;

    Ref<LevelBase> m_LevelNow;  // the open level; none on the list
    int m_LevelNowIndex = 0;    // the level last tapped in the list, or last opened
    int m_LevelNowMax = 0;
    int m_PageNow = 0;
    int m_PageNowMax = 0;
    int m_PageMax = 2;
    int m_LevelMax = 39;  // index of the last regular level
    float dragTime = 0;
    float beginPosX = 0, endPosX = 0, offsetPosX = 0;
    Vector2 orginPos, currentPos;

protected:
    void Update() override;
    // The screen bases skip the per-frame step; this window has one.
    bool WantsUpdate() const override { return true; }

private:
    // The floating message that a level cannot be made (its packs are damaged).
    void TellLevelCannotOpen();
    // The web page at url, or the floating message that no page is set for the button.
    void OpenLink(const std::string& url);
    void ShowBatteryTexts(int battery);
    void MarkWon(RectTransform* button, int mark);
    void MoveStripTo(int pageNow);
    Vector2 PointerInParent() const;
    Vector3 m_PhoneRotation;
    Vector2 m_PhonePosition;
};

}  // namespace tessaly
