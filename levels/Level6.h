#pragma once
// Level 6: Mr. Bramble's surprise party. Ned and Pip do not know where the street holds it; Pip
// texts Dot (or, unwisely, Mr. Bramble himself), then looks for clues in the street: the
// bulletin board, the billboards, the sky, and Mr. Bramble walking by.

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/NoticeBanner.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level6 : public LevelBase {
    TESSALY_COMPONENT(Level6, LevelBase)

public:
    static void Describe(TypeBuilder<Level6>& t);

    static constexpr int kContactsChoice = 30;  // the contacts' choice rows start here
    static constexpr int kBackFromTheStreet = 1053;
    static constexpr int kPasserbyLine = 6000;
    static constexpr int kFirstBillboardsLine = 3;
    static constexpr int kBillboardsAgainLine = 5;
    static constexpr int kBulletinBoardLine = 6;
    static constexpr int kHintsPerPlay = 2;

    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<Image> clickPasserby;
    Ref<Image> blackMask;
    Ref<Image> closeTrigger;
    Ref<RectTransform> notice;
    Ref<Text> notice_Text;
    Ref<RectTransform> bulletinBoard;
    Ref<RectTransform> getHint;
    Ref<GameObject> bulletinBoardHint;
    Ref<GameObject> billBoardsHint;

    int noticeNumber = 0;
    bool isFirstBulletinBoard = true;
    bool isFirstBillBoards = true;

    Ref<SetPaintingChat> setPainting;
    Ref<Phone> phone;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // A resized window: the banner at rest waits beside the new screen.
    void Refit(const UIRootFit& before) override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // Called by the street's scene targets.
    void OpenBulletinBoard();
    void CloseBulletinBoard();
    void OpenBillBoards();
    void ActiveSetPainting();
    void ClickSky();
    void ClickOther();
    // Called by the floating button's choice hint once the street armed it.
    void SelectHint();
    void GetHint();
    void NoticeAppear(std::string LanguageID);

private:
    void Lock(bool on);
    void LockFor(double seconds);
    void OpenPhone();
    void ChangeTarget();
    void DontSend();
    void PhoneTalksByItself();
    void ToTheStreet();
    void BackFromTheStreet();
    void StreetNarration(int line);
    void ShowPortraitAt(int line);

    NoticeBanner m_Notice{*this};
    Sequence m_HintShow;
};

}  // namespace tessaly
