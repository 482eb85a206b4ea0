#pragma once
// The portrait dialogue: the current chat line in one of two bubbles, the speaker's portrait
// sliding in on that side with an expression and an animated mark, a scrolling record of the
// lines read, one line per tap on a full-screen tap area, and the choice panel of a line's
// choice group. Scene cuts, a centred banner line and background swaps come with it.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/ChoicePanelBase.h"

namespace tessaly {

class SetPaintingChat : public ChoicePanelBase {
    TESSALY_COMPONENT(SetPaintingChat, ChoicePanelBase)

public:
    static void Describe(TypeBuilder<SetPaintingChat>& t);

    static constexpr int kPortraitsPerSide = 30;
    using Portraits = std::array<Ref<Image>, kPortraitsPerSide>;

    // The one portrait dialogue once it started; null once it is gone.
    static Ref<SetPaintingChat> instance;

    Event<> afterChat;
    int currentPosID = -1;
    int currentRoleID = -1;
    Ref<Image> clickTrigger;
    Ref<RectTransform> chatContent;
    std::vector<Ref<Text>> roleName;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> texts;
    std::vector<Ref<RectTransform>> rolePos;
    Portraits leftRoles;
    Portraits rightRoles;
    std::map<int, Portraits*> role;
    Ref<RectTransform> middleBG;
    Ref<Text> midText;
    Ref<RectTransform> chatLast;
    Ref<RectTransform> chatNow;
    Ref<Image> visiableRole;
    Ref<Image> inVisiableRole;
    std::array<Ref<Image>, 2> rolesInScene;
    Ref<Image> expression;
    Ref<Image> mark;
    Ref<GameObject> eyes;
    int chatRecordInterval = 40;
    std::deque<Ref<Image>> activeChatRecord;
    std::deque<Ref<Image>> inActivechatRecord;
    bool isChangeRole = false;
    Vector2 maskAnchorPos;

    // Shows the line at the current chat number (again), without recording.
    void Init() override;
    // Shows the next line; callback runs before the line changes.
    void ClickTrigger(bool isAdd, std::function<void()> callback = nullptr);
    // A tap shows the next line again (after afterChat was raised).
    void ResetClickTrigger();
    void IsChangeRole();
    void ChangeRolePicture(const std::string& picture);
    void AddChatRecord();
    void ClearChatRecord();
    void ClearRole();
    void AppearMiddle();
    void Cut();
    void ChangeBG(GameObject* bg1, GameObject* bg2, int gotoChatNumber);
    void ShowChatAndRole(int side);
    void RoleMove();
    void ShowExpression();
    void HideExpressionAndMark(bool isHideExpression);
    void ShowChoice();

    // The portrait of a speaker on a side; null when none was made or it is gone.
    Image* PortraitOf(int side, int speaker) const;
    // The tap area's button; null when the template lacks it.
    Button* TapButton() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return true; }

    Vector2 NinePlace(int i) const override { return {0, 110.0f * i - 372.0f}; }
    bool NineShowAtOnce() const override { return false; }
    void PrepareNineButton(RectTransform& button) const override;
    bool ArmsChoiceHint() const override { return chatChoiceID != "L10C70"; }
    void OnClickReset() override { ResetClickTrigger(); }
    void OnPlainChoice() override { ClickTrigger(true, nullptr); }

private:
    // Replaces every listener of the tap area with fn.
    void SetTapAction(std::function<void()> fn);
    void ArmTapLater(double seconds);
    void StyleBubble(RectTransform& bubble);
    void BringToFront(int side, Image& portrait);
    // Empties the name label of each side that has neither a portrait standing nor the
    // current bubble: a name never hangs in the air after its speaker is gone.
    void DropLoneNames();
    // Hides the earlier record entries that the record's top edge would cut, name or line: the
    // record shows whole entries only. The newest always shows.
    void HideCutEntries();
    std::string SpeakerName() const;
    // Where the centred banner waits: its left edge just past the right edge of the visible
    // canvas (750 on the reference shape, further out on wider ones).
    float BannerParkX() const;
    // Puts the banner at its waiting place, whole and hidden.
    void ParkBanner();
    // A cut or a background swap holds every tap from its start until its line shows.
    void HoldTapsUnderTheDim();
    void ShowTheLineAfterTheDim();

    Sequence m_MarkSequence;
};

}  // namespace tessaly
