/*
 * Runs a level that lives mostly on the phone and leaves it for pop-ups, a call, short portrait
 * lines and narrations. AfterChat reads the current line's operation id and starts the matching
 * step. A step usually locks input through the black mask, plays a timed sequence and unlocks at
 * its end. Pop-ups also arm a flag, which their button handlers clear so that each showing is
 * answered once. Every step shares chatNumber, so a step sets it before it hands over to the phone
 * or the dialogue.
 */
#include "levels/Level11.h"

#include <algorithm>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/GameDataManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kPopUpAfter = 1.0;
constexpr double kPopUpTime = 0.1;
constexpr double kDeskTime = 0.5;
constexpr double kPortraitLineTime = 1.0;
constexpr double kPortraitLeaves = 0.5;
constexpr float kCallFill = 0.5f;
constexpr float kFailDelay = 2.0f;
constexpr float kNoteFailDelay = 3.0f;
constexpr double kNoteAfter = 1.0;
// The call picture's veil: white at 220 of 255.
constexpr Color kCallTint{1, 1, 1, 220.0f / 255.0f};
// Must contain kNewFriend (8): Yes presses that contact as soon as the list has been rebuilt from
// these indices.
const std::vector<int> kContactsWithLeo = {0, 1, 3, 4, 5, 8};
constexpr const char* kStrangerTitle = "L11C100";
constexpr const char* kLeoTitle = "Role8_1";
constexpr const char* kLeftChatNote = "L11C101";
constexpr const char* kLunchChoices = "L11C40";

// Serves for shrinking too, with a scale of 0; either way it takes kPopUpTime.
Tween GrowTo(RectTransform& popup, float scale, Ease ease) {
    return TweenScale(popup, scale, kPopUpTime).SetEase(ease);
}

}  // namespace

void Level11::Describe(TypeBuilder<Level11>& t) {
    t.Field("blackMask", &Level11::blackMask)
        .Field("addFriend", &Level11::addFriend)
        .Field("deleteFriend", &Level11::deleteFriend)
        .Field("phoneCall", &Level11::phoneCall)
        .Field("bg2", &Level11::bg2);
    t.Method("Init", &Level11::Init)
        .Method("AfterChat", &Level11::AfterChat)
        .Method("AfterChoice", &Level11::AfterChoice)
        .Method("Yes", &Level11::Yes)
        .Method("No", &Level11::No)
        .Method("AnswerTheCall", &Level11::AnswerTheCall);
}

void Level11::Init() {
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    // The choice handler is attached only when the phone really opened, since OpenPhoneChat may
    // return null.
    if (Phone* p =
            OpenPhoneChat(*this, phone, {.title = kStrangerTitle, .deskY = 0}, &Level11::AfterChat))
        SubscribeOnce(p->afterChoice, this, &Level11::AfterChoice);
    if (Image* call = bg2.Get()) call->SetColor(kCallTint);
}

// The lock does not count its calls: one Lock(false) undoes any number of Lock(true), so a step
// must not unlock while another still relies on the mask.
void Level11::Lock(bool on) {
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(on);
}

// The lock and the flag are set at once, and only the growth waits. With a delay of 1.0 s the
// pop-up is at full size at 1.1 s.
void Level11::PopUp(const Ref<RectTransform>& popup, bool& armed, double after) {
    Lock(true);
    armed = true;
    DelayCall(this, after, [popup] {
        if (RectTransform* rt = popup.Get()) Owned(GrowTo(*rt, 1, Ease::OutBack), rt);
    });
}

void Level11::AfterChat() {
    HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id, kFailDelay)) return;
    if (id == "AddFriend") {
        PopUp(addFriend, m_FriendAsked, kPopUpAfter);
    } else if (id == "PhoneCall") {
        PopUp(phoneCall, m_CallRinging, kPopUpAfter);
    } else if (id == "ShowChoice") {
        ShowChoices();
    } else if (id == "ActiveSetPainting") {
        PortraitLine();
    } else if (id == "DeleteFriend") {
        Unfriend();
    } else if (id == "PhoneNote") {
        // The result is on its way before Leo's note shows.
        Failed(0, 0, kNoteFailDelay);
        // The note shows after 1.0 s, two seconds ahead of the 3.0 s delay handed to Failed above.
        Ref<Phone> p = phone;
        DelayCall(this, kNoteAfter, [p] {
            if (Phone* ph = p.Get()) ph->PhoneNote(kLeftChatNote);
        });
    } else if (id == OperationIds::kAside1) {
        OpenCenterAside(*this, centerAside, false, &Level11::AfterChat);
    } else if (id == OperationIds::kAside2) {
        if (Phone* p = phone.Get()) {
            p->Close();
            p->ClearRecord();
        }
        CloseCentre();
        // The bottom narration waits a second, so the phone and the centre narration have time to
        // go first.
        DelayCall(this, 1.0, [self = Ref<Level11>(this)] {
            if (Level11* level = self.Get())
                OpenBottomAside(*level, level->bottomAside, &Level11::AfterChat);
        });
    }
}

// Can be called at any point: when no centre narration has been made, nothing happens.
void Level11::CloseCentre() {
    if (CenterAside* centre = centerAside.Get()) centre->HideAside(false);
}

// Brings the phone back from the call with the lunch choices already on it. All of its content is
// set up while it is out of view; it returns at 1.0 s and input opens at 1.2 s.
void Level11::ShowChoices() {
    Lock(true);
    CloseCentre();
    Phone* p = phone.Get();
    if (!p) {
        // This early way out has to release the lock taken above, or the mask would go on taking
        // the player's taps.
        Lock(false);
        return;
    }
    // The call is over: its dialogue goes, and the phone comes back in front of where it stood.
    if (SetPaintingChat* chat = setPainting.Get()) {
        chat->ClearRole();
        chat->ClearChatRecord();
        SetShown(chat, false);
    }
    if (Image* call = bg2.Get()) Owned(TweenFill(*call, 0, 1.0), this);
    LoadAside(phone, "Phone");
    RectTransform& rt = p->Transform();
    // Only the height changes. Starting from the hidden position lets ReturnPhone bring the phone
    // in from there a second later.
    rt.SetAnchoredPosition({rt.AnchoredPosition().x, Phone::kHiddenY});
    p->ClearRecord();
    p->CloseMessage();
    // Has to be set before ShowChoice, which takes no argument and so depends on the stored id.
    chatChoiceID = kLunchChoices;
    p->ShowChoice();
    // Four answers are more than the closed message panel holds: it opens to show them all.
    p->ShowMessage();
    Ref<Phone> phoneRef = p;
    DelayCall(this, 1.0, [phoneRef] {
        if (Phone* ph = phoneRef.Get()) ReturnPhone(*ph);
    });
    DelayCall(this, 1.2, [self = Ref<Level11>(this)] {
        if (Level11* level = self.Get()) level->Lock(false);
    });
}

void Level11::PortraitLine() {
    // A line of the portrait dialogue shown for a second, with no tap of its own.
    Lock(true);
    ++chatNumber;
    OpenPortraitDialogue(*this, setPainting);
    DelayCall(this, kPortraitLineTime, [self = Ref<Level11>(this)] {
        Level11* level = self.Get();
        if (!level) return;
        SetPaintingChat* chat = level->setPainting.Get();
        if (chat)
            if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        // The dialogue's own tap area is switched off before the lock is lifted, otherwise a tap
        // could still reach the dialogue while the phone returns.
        level->Lock(false);
        ++chatNumber;
        if (Phone* p = level->phone.Get()) {
            p->RefreshMessage("", 0, "");
            ReturnPhone(*p);
        }
        if (chat) {
            chat->ClearRole();
            chat->ClearChatRecord();
        }
        // Once the portrait has left, the empty dialogue (its names) goes from over the phone.
        DelayCall(level, kPortraitLeaves, [self] {
            if (Level11* l = self.Get()) SetShown(l->setPainting.Get(), false);
        });
    });
}

// Plays the unfriending by itself, as if a hand were tapping: the contact at 0.2 s, the
// confirmation at 1.2 s, its button at 1.3 s, the pop-up closing at 2.3 s and the contact gone at
// 2.4 s. The lock is not released, because the sequence ends in the level's result.
void Level11::Unfriend() {
    Lock(true);
    CloseCentre();
    Phone* p = phone.Get();
    if (p) {
        ShowPhoneDesk(*p, 0);
        ReturnPhone(*p);
    }
    Ref<Phone> phoneRef = p;
    Ref<Level11> self = this;
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [self, phoneRef] {
        if (Level11* level = self.Get(); level && phoneRef)
            PressContact(*level, *phoneRef.Get(), kNewFriend, 10);
    });
    seq.InsertCallback(1.2, [self] {
        if (Level11* level = self.Get())
            if (RectTransform* popup = level->deleteFriend.Get())
                Owned(GrowTo(*popup, 1, Ease::OutBack), popup);
    });
    seq.InsertCallback(1.3, [self] {
        Level11* level = self.Get();
        RectTransform* popup = level ? level->deleteFriend.Get() : nullptr;
        // Child(1) is the second child, so at least two are needed. By now the pop-up, begun at
        // 1.2 s, has finished its 0.1 s growth.
        if (popup && popup->GetGameObject()->ChildCount() > 1)
            PressButtonImage(*level, popup->GetGameObject()->Child(1), 0.5);
    });
    seq.InsertCallback(2.3, [self] {
        if (Level11* level = self.Get())
            if (RectTransform* popup = level->deleteFriend.Get())
                Owned(GrowTo(*popup, 0, Ease::OutBack), popup);
    });
    seq.InsertCallback(2.4, [self, phoneRef] {
        Level11* level = self.Get();
        if (!level) return;
        // Index 8 needs a list of at least nine entries; a shorter one is left alone.
        if (Phone* ph = phoneRef.Get(); ph && kNewFriend < static_cast<int>(ph->RoleList.size()))
            SetShown(ph->RoleList[kNewFriend].Get(), false);
        // The result is asked for in the achievement's callback, so it cannot come before that
        // callback runs.
        level->GetAchieve(2, [self] {
            if (Level11* l = self.Get()) l->Failed(0, 0, 0);
        });
    });
}

// A phone choice needs no extra work from this level, but Describe and Init both refer to the
// method.
void Level11::AfterChoice(std::string) {}

// Steps on only while the next line has data, and stops at the first gap. If 4100 is written and
// 4200 is not, times 0 gives 4000, times 1 gives 4100 and times 5 still gives 4100.
int Level11::RefusalLine(int times) const {
    auto exists = [this](int line) {
        return !GameDataManager::GetData(DataFile::Chat, m_LevelName + "W" + std::to_string(line))
                    .empty();
    };
    int line = kFirstRefusalLine;
    for (int i = 0; i < times && exists(line + kRefusalStep); ++i) line += kRefusalStep;
    return line;
}

void Level11::Yes() {
    if (!m_FriendAsked) return;
    // Cleared before anything else, so a second tap, or a tap on No while the pop-up shrinks,
    // finds nothing to answer.
    m_FriendAsked = false;
    Lock(true);
    if (RectTransform* popup = addFriend.Get()) Owned(GrowTo(*popup, 0, Ease::OutBack), popup);
    Ref<Level11> self = this;
    Ref<Phone> phoneRef = phone;
    // The times follow from each other: the pop-up has shrunk by 0.1 s, the desk slides until 0.6
    // s, the new contact is pressed then, and the chat opens at 1.6 s. Input returns half a second
    // later.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.1, [phoneRef] {
        if (Phone* p = phoneRef.Get()) {
            p->InitRoleList(kContactsWithLeo, false);
            ShowPhoneDesk(*p, kDeskTime);
        }
    });
    seq.InsertCallback(0.6, [self, phoneRef] {
        Level11* level = self.Get();
        Phone* p = phoneRef.Get();
        if (!level || !p) return;
        p->ClearRecord();
        PressContact(*level, *p, kNewFriend);
    });
    seq.InsertCallback(1.6, [phoneRef] {
        // Set before the chat screen is entered, so the conversation starts from the new friend's
        // first line and not from the request.
        chatNumber = kNewFriendLine;
        if (Phone* p = phoneRef.Get()) p->ClickEnterChatScreen(kLeoTitle, "");
    });
    seq.InsertCallback(2.1, [self] {
        if (Level11* level = self.Get()) level->Lock(false);
    });
}

void Level11::No() {
    if (!m_FriendAsked) return;
    m_FriendAsked = false;
    if (RectTransform* popup = addFriend.Get()) Owned(GrowTo(*popup, 0, Ease::Linear), popup);
    // Waits exactly as long as the pop-up takes to shrink.
    DelayCall(this, kPopUpTime, [self = Ref<Level11>(this)] {
        Level11* level = self.Get();
        if (!level) return;
        chatNumber = level->RefusalLine(level->noTimes);
        if (Phone* p = level->phone.Get()) p->AutoReply();
        ++level->noTimes;
        level->Lock(false);
    });
}

// The lock taken when the call began to ring holds until the dialogue opens at 1.6 s. That is also
// when the call picture, started at 0.6 s, finishes filling to half.
void Level11::AnswerTheCall() {
    if (!m_CallRinging) return;
    m_CallRinging = false;
    if (RectTransform* popup = phoneCall.Get()) Owned(GrowTo(*popup, 0, Ease::Linear), popup);
    Ref<Level11> self = this;
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.6, [self] {
        Level11* level = self.Get();
        if (!level) return;
        if (Phone* p = level->phone.Get()) DropPhone(*p, 0.2, kDefaultEase);
        if (Image* call = level->bg2.Get()) Owned(TweenFill(*call, kCallFill, 1.0), level);
    });
    seq.InsertCallback(1.6, [self] {
        Level11* level = self.Get();
        if (!level) return;
        ++chatNumber;
        // Unlike PortraitLine, this passes AfterChat, so the call's lines can trigger further
        // operations.
        OpenPortraitDialogue(*level, level->setPainting, &Level11::AfterChat);
        level->Lock(false);
    });
}

}  // namespace tessaly
