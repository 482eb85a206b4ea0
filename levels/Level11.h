#pragma once
// Level 11: the new kid. Leo texts Pip from an unknown number and asks to be friends (a
// friend request over the phone, refused as often as the player likes), calls to show his
// lucky potato (an incoming call and the portrait dialogue), and asks Pip to lunch (the
// phone's choices); Pip may also unfriend him (a delete-friend confirmation the level plays).

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level11 : public LevelBase {
    TESSALY_COMPONENT(Level11, LevelBase)

public:
    static void Describe(TypeBuilder<Level11>& t);

    // The first refusal's answer; each further one is 100 lines on, up to the last written.
    static constexpr int kFirstRefusalLine = 4000;
    static constexpr int kRefusalStep = 100;
    static constexpr int kNewFriendLine = 1012;
    static constexpr int kNewFriend = 8;

    Ref<Image> blackMask;
    Ref<RectTransform> addFriend;
    Ref<RectTransform> deleteFriend;
    Ref<RectTransform> phoneCall;
    Ref<Image> bg2;
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;
    int noTimes = 0;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // The pop-ups' buttons.
    void Yes();
    void No();
    void AnswerTheCall();

    // The line that answers the refusal number `times` (0 the first): 100 lines on for each,
    // but never past the last refusal line the level has.
    int RefusalLine(int times) const;

private:
    void Lock(bool on);
    // The pop-up grows in after `after` seconds; its buttons act once until it is shown again.
    void PopUp(const Ref<RectTransform>& popup, bool& armed, double after);
    void ShowChoices();
    void PortraitLine();
    void Unfriend();
    void CloseCentre();

    bool m_FriendAsked = false;  // the friend request is out: Yes or No acts once
    bool m_CallRinging = false;  // the call is ringing: answering acts once
};

}  // namespace tessaly
