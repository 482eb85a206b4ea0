/*
 * Drives a level through its dialogue: a portrait talk, a phone chat and a street scene with
 * places to tap. When a line has been read, the widgets call back into AfterChat, which refreshes
 * the current row and picks the next step from its operation id. The chat position, chatNumber, is
 * shared state, so jumping to another line means setting it and then refreshing or reopening a
 * widget. In the street, two first-visit flags decide whether the narration simply closes or the
 * portrait talk resumes. Delayed steps hold a Ref to the level and test it before use, while the
 * black mask keeps taps out during timed passages.
 */
#include "levels/Level6.h"

#include <utility>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/LanguageManager.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kAfterLine = 1.0;
constexpr float kNoticeRestX = -750;  // the notice banner waits left of the screen
constexpr double kFastReplies = 1.5;
constexpr double kTypeTime = 0.5;
constexpr double kSelectArmed = 3.2;
constexpr double kBoardTime = 0.2;
constexpr double kHintShown = 2.0;
constexpr float kFailDelay = 2.0f;
// Must be one of kContacts, since ChangeTarget presses this contact in the list built from them.
constexpr int kPickedContact = 5;
const std::vector<int> kContacts = {4, 5};
constexpr const char* kPickedName = "Role5";
constexpr const char* kPickedChoice = "L6C31";
constexpr const char* kLeftNote = "307";
constexpr const char* kNeverMind = "L6C1041";
// The number of the row named by kNeverMind; both go into the same RefreshMessage call, so change
// them together.
constexpr int kNeverMindLine = 1041;
constexpr int kPhoneTalkFirst = 1055;
constexpr int kPhoneTalkSecond = 1056;
constexpr const char* kNedTitle = "Role1";
constexpr const char* kStreetNotice = "L6C0";
constexpr const char* kSkyNotice = "L6C1";
constexpr const char* kOtherNotice = "L6C2";

// Looks no deeper than the first child: an object with children never falls back to its own Text,
// a childless one uses its own, and null gives null.
Text* FirstLabel(GameObject* go) {
    if (!go || go->ChildCount() == 0) return go ? go->GetComponent<Text>() : nullptr;
    return go->Child(0)->GetComponent<Text>();
}

}  // namespace

// The strings are separate from the C++ identifiers: renaming a member here leaves its registered
// name as it was.
void Level6::Describe(TypeBuilder<Level6>& t) {
    t.Field("bg1", &Level6::bg1)
        .Field("bg2", &Level6::bg2)
        .Field("clickPasserby", &Level6::clickPasserby)
        .Field("blackMask", &Level6::blackMask)
        .Field("closeTrigger", &Level6::closeTrigger)
        .Field("notice", &Level6::notice)
        .Field("notice_Text", &Level6::notice_Text)
        .Field("bulletinBoard", &Level6::bulletinBoard)
        .Field("getHint", &Level6::getHint)
        .Field("bulletinBoardHint", &Level6::bulletinBoardHint)
        .Field("billBoardsHint", &Level6::billBoardsHint);
    t.Method("Init", &Level6::Init)
        .Method("AfterChat", &Level6::AfterChat)
        .Method("AfterChoice", &Level6::AfterChoice)
        .Method("OpenBulletinBoard", &Level6::OpenBulletinBoard)
        .Method("CloseBulletinBoard", &Level6::CloseBulletinBoard)
        .Method("OpenBillBoards", &Level6::OpenBillBoards)
        .Method("ActiveSetPainting", &Level6::ActiveSetPainting)
        .Method("ClickSky", &Level6::ClickSky)
        .Method("ClickOther", &Level6::ClickOther)
        .Method("SelectHint", &Level6::SelectHint)
        .Method("GetHint", &Level6::GetHint)
        .Method("NoticeAppear", &Level6::NoticeAppear);
}

void Level6::Init() {
    LevelBase::Init();
    m_Notice.notice = notice;
    m_Notice.notice_Text = notice_Text;
    m_Notice.blackMask = blackMask;
    // Comes after the notice is handed over, because parking has to have a banner to place.
    m_Notice.ParkBeside(kNoticeRestX);  // left of the screen at every shape
    m_Notice.inX = -50;
    m_Notice.driftX = 50;
    OpenPortraitDialogue(*this, setPainting, &Level6::AfterChat, &Level6::AfterChoice);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level6::Refit(const UIRootFit& before) {
    LevelBase::Refit(before);
    // A banner that is out or moving is left alone, so a change of screen shape does not snatch it
    // away in the middle of its slide.
    if (m_Notice.AtRest()) m_Notice.ParkBeside(kNoticeRestX);
}

// The mask blocks input through its raycast flag alone; its visibility is untouched, so the screen
// can be locked without looking any darker.
void Level6::Lock(bool on) {
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(on);
}

// Locks are a plain on/off flag and are not counted: if two overlap, the first timer to run out
// releases the mask for both.
void Level6::LockFor(double seconds) {
    Lock(true);
    DelayCall(this, seconds, [self = Ref<Level6>(this)] {
        if (Level6* level = self.Get()) level->Lock(false);
    });
}

// The common callback of the portrait, the phone and the narrations. It holds the portrait's tap,
// loads the current row, and lets one branch act on the operation id. An id without a branch does
// nothing more here.
void Level6::AfterChat() {
    SetPaintingChat* chat = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // Endings are tried first; an id handled there never reaches the branches below.
    if (RunChatEnding(*this, id, kFailDelay)) return;
    Ref<Level6> self = this;
    if (id == "AppearMiddle") {
        // The pause leaves the line just shown on screen for a second before the next widget comes
        // in.
        DelayCall(this, kAfterLine, [self] {
            if (Level6* level = self.Get())
                if (SetPaintingChat* c = level->setPainting.Get()) c->AppearMiddle();
        });
    } else if (id == OperationIds::kAside1) {
        DelayCall(this, kAfterLine, [self] {
            if (Level6* level = self.Get())
                OpenCenterAside(*level, level->centerAside, true, &Level6::AfterChat);
        });
    } else if (id == OperationIds::kAside2) {
        DelayCall(this, kAfterLine, [self] {
            if (Level6* level = self.Get())
                OpenBottomAside(*level, level->bottomAside, &Level6::AfterChat);
        });
    } else if (id == OperationIds::kCut) {
        if (chat) chat->Cut();
    } else if (id == "Phone") {
        OpenPhone();
    } else if (id == "ChangeTarget") {
        ChangeTarget();
    } else if (id == "ChangeIntervalTime") {
        DelayCall(this, kFastReplies, [self] {
            Level6* level = self.Get();
            Phone* p = level ? level->phone.Get() : nullptr;
            if (!p) return;
            p->intervalTime = 0;
            // chatNumber has static storage, which is why the lambda reaches it without the level.
            // It moves on only if the phone still exists, so the position and the phone stay in
            // step.
            ++chatNumber;
            p->RefreshMessage("", 0, "");
        });
    } else if (id == "DontSend") {
        DontSend();
    } else if (id == "HideAside1") {
        // Taps are held off for the second before the portrait is cleared, so the old dialogue
        // cannot be advanced while it waits to go.
        Lock(true);
        DelayCall(this, kAfterLine, [self] {
            Level6* level = self.Get();
            if (!level) return;
            if (SetPaintingChat* c = level->setPainting.Get()) {
                c->ClearChatRecord();
                c->ClearRole();
                SetShown(c, false);
                // ShowPortraitAt turns this tap area on again when the portrait returns.
                if (Image* tap = c->clickTrigger.Get()) tap->SetRaycastTarget(false);
            }
            level->Lock(false);
        });
    } else if (id == "HideAside2") {
        ++chatNumber;
        if (Phone* p = phone.Get()) p->AutoReply();
    } else if (id == "HideAside3") {
        if (Phone* p = phone.Get())
            p->RefreshMessage(LanguageManager::Instance()->GetLanguage(kNeverMind), kNeverMindLine,
                              "");
    } else if (id == "HideAside4") {
        NoticeAppear(kStreetNotice);
        // This branch does not raise the mask itself; it releases it at 3.2 seconds and sets
        // isSelect on the system button in the same step.
        DelayCall(this, kSelectArmed, [self] {
            Level6* level = self.Get();
            if (!level) return;
            level->Lock(false);
            if (SystemButton* sb = level->systemButton.Get()) sb->isSelect = true;
        });
    } else if (id == "HideAside5") {
        BackFromTheStreet();
    } else if (id == "HideAside6") {
        LockFor(1.0);
        if (BottomAside* b = bottomAside.Get()) b->HideAside(false);
    } else if (id == "AddLeaveNote") {
        if (Phone* p = phone.Get()) {
            p->AddLeaveNote();
            p->PhoneNote(kLeftNote);
        }
        // Outside the phone check, so the level fails after two seconds even if there was no phone
        // to carry the note.
        Failed(0, 0, kFailDelay);
    } else if (id == "Phone2") {
        PhoneTalksByItself();
    } else if (id == "ChangeBG") {
        ToTheStreet();
    }
}

// Swaps the portrait for the phone's contact list. An existing phone lists its contacts at once; a
// new one is initialised and lists them a frame later.
void Level6::OpenPhone() {
    if (SetPaintingChat* chat = setPainting.Get()) {
        chat->ClearChatRecord();
        chat->ClearRole();
        SetShown(chat, false);
    }
    choiceNumber = kContactsChoice;
    // Has to be read before LoadPrefab, which fills the reference and would make a new phone look
    // like an old one.
    const bool made = phone.Get() == nullptr;
    Phone* p = LoadPrefab(phone, "Phone");
    if (!p) return;
    // Reopening the phone comes through here again; subscribing once keeps a line from being
    // answered twice.
    SubscribeOnce(p->afterChat, this, &Level6::AfterChat);
    SubscribeOnce(p->afterChoice, this, &Level6::AfterChoice);
    if (!made) {
        p->InitRoleList(kContacts, true);
        return;
    }
    p->Init();
    // A phone made this frame shows its template's names until its first frame: the contacts
    // are listed once it has had one.
    Ref<Phone> phoneRef = p;
    DelayCall(this, 0, [phoneRef] {
        if (Phone* ph = phoneRef.Get()) {
            // Set again because the value is shared and may have changed between the request and
            // this callback.
            choiceNumber = kContactsChoice;
            ph->InitRoleList(kContacts, true);
        }
    });
}

// Plays the change of contact by itself: the desk is shown from 0, the old record is cleared at
// 0.5, the contact is pressed at 1.5 and the chat entered at 2.5. The lock lasts until 3.0, half a
// second past the last step; lengthen it if a step moves later.
void Level6::ChangeTarget() {
    Phone* p = phone.Get();
    if (!p) return;
    LockFor(3.0);
    ShowPhoneDesk(*p, 0.5);
    Ref<Phone> phoneRef = p;
    Ref<Level6> self = this;
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [phoneRef] {
        if (Phone* ph = phoneRef.Get()) ph->ClearRecord();
    });
    seq.InsertCallback(1.5, [self, phoneRef] {
        if (Level6* level = self.Get(); level && phoneRef)
            PressContact(*level, *phoneRef.Get(), kPickedContact);
    });
    seq.InsertCallback(2.5, [phoneRef] {
        if (Phone* ph = phoneRef.Get()) ph->ClickEnterChatScreen(kPickedName, kPickedChoice);
    });
}

void Level6::DontSend() {
    // Pip types a message, thinks better of it and erases it; the narration follows.
    ++chatNumber;
    // Loads the row just stepped to, so that chatTxt below holds the message to type and not the
    // line already read.
    RefreshChatInfo();
    Phone* p = phone.Get();
    Text* label =
        p ? FirstLabel(p->showMessage ? p->showMessage->GetGameObject() : nullptr) : nullptr;
    Ref<Text> labelRef = label;
    if (label) Owned(TweenTypeText(*label, chatTxt, kTypeTime, true), this);
    // Typing ends at 0.5 seconds and the text stands until 1.0; then erasing, which lasts to 1.5,
    // and the narration start together.
    DelayCall(this, kAfterLine, [self = Ref<Level6>(this), labelRef] {
        Level6* level = self.Get();
        if (!level) return;
        if (Text* l = labelRef.Get()) Owned(TweenEraseText(*l, kTypeTime, true), level);
        OpenBottomAside(*level, level->bottomAside, &Level6::AfterChat);
    });
}

void Level6::PhoneTalksByItself() {
    // The mask stays on: the talk runs by itself to the level's ending.
    Lock(true);
    Ref<Level6> self = this;
    Sequence seq = OwnedSequence(this);
    // Clears the old conversation and the portrait a second before the first new line, so neither
    // shows beside the talk.
    seq.InsertCallback(1.0, [self] {
        Level6* level = self.Get();
        if (!level) return;
        if (Phone* p = level->phone.Get()) p->ClearRecord();
        if (Phone* p = level->LoadPrefab(level->phone, "Phone")) SetPhoneTitle(*p, kNedTitle);
        if (SetPaintingChat* c = level->setPainting.Get()) {
            c->ClearChatRecord();
            c->ClearRole();
        }
    });
    // The two lines are given by number, at 2 and 4 seconds, and this method leaves chatNumber
    // where it was.
    seq.InsertCallback(2.0, [self] {
        if (Level6* level = self.Get())
            if (Phone* p = level->phone.Get()) p->AddChat("", kPhoneTalkFirst, "");
    });
    seq.InsertCallback(4.0, [self] {
        if (Level6* level = self.Get())
            if (Phone* p = level->phone.Get()) p->AddChat("", kPhoneTalkSecond, "");
    });
}

void Level6::ToTheStreet() {
    Image* mask = blackMask.Get();
    Ref<Level6> self = this;
    // The portrait is hidden, not destroyed: ShowPortraitAt brings the same one back later in the
    // street.
    auto swap = [self] {
        Level6* level = self.Get();
        if (!level) return;
        SetShown(level->bg1.Get(), false);
        SetShown(level->bg2.Get(), true);
        SetShown(level->phone.Get(), false);
        SetShown(level->setPainting.Get(), false);
    };
    auto narrate = [self] {
        // Subscribed once here too, so the street's narration lines reach the level.
        if (Level6* level = self.Get())
            OpenBottomAside(*level, level->bottomAside, &Level6::AfterChat);
    };
    // With no mask there is nothing to fade, so both steps run at once, in the same order as the
    // fade would run them.
    if (!mask) {
        swap();
        narrate();
        return;
    }
    // The backgrounds change while the screen is black, which hides the swap, and the narration
    // waits until the picture is clear again.
    BlackFade(this, *mask, {.onBlack = swap, .holdBlack = 1.0, .onClear = narrate});
}

// Jumps the narration to a given line. The row is refreshed before the aside opens, so the shared
// chat fields already describe that line.
void Level6::StreetNarration(int line) {
    chatNumber = line;
    RefreshChatInfo();
    OpenBottomAside(*this, bottomAside, &Level6::AfterChat, false);
}

// Ends a street narration. While either place is still unvisited, only the aside closes and the
// player can go on looking. After the board alone, for example, isFirstBillBoards is still true
// and the method stops early; once both flags are false, the portrait resumes at
// kBackFromTheStreet.
void Level6::BackFromTheStreet() {
    LockFor(1.1);
    if (isFirstBillBoards || isFirstBulletinBoard) {
        if (BottomAside* b = bottomAside.Get()) b->HideAside(false);
        return;
    }
    if (SetPaintingChat* chat = setPainting.Get()) {
        chat->AddChatRecord();
        chat->ClearRole();
        chat->ClearChatRecord();
    }
    ShowPortraitAt(kBackFromTheStreet);
}

// Resumes the portrait dialogue at a line. The number is set before Init so that the dialogue
// starts from it, and the tap area is enabled because HideAside1 and AfterChoice switch it off.
void Level6::ShowPortraitAt(int line) {
    chatNumber = line;
    SetPaintingChat* chat = setPainting.Get();
    if (!chat) return;
    SetShown(chat, true);
    chat->Init();
    if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(true);
}

void Level6::AfterChoice(std::string choiceOperationID) {
    RefreshChatInfo();
    if (choiceOperationID == OperationIds::kAside2) {
        // The portrait stops taking taps while the narration has the floor.
        if (SetPaintingChat* chat = setPainting.Get())
            if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        OpenBottomAside(*this, bottomAside, &Level6::AfterChat, false);
    } else if (choiceOperationID == OperationIds::kCut) {
        if (SetPaintingChat* chat = setPainting.Get()) chat->Cut();
    }
}

// --- the street ---

void Level6::OpenBulletinBoard() {
    SetShown(bulletinBoardHint.Get(), false);
    // The flag is only read here; closing the board clears it, so the first visit counts once the
    // board has been shut.
    if (isFirstBulletinBoard) GetHint();
    if (Image* close = closeTrigger.Get()) close->SetRaycastTarget(true);
    if (RectTransform* board = bulletinBoard.Get()) {
        // Activated before the tween, or the board would grow unseen.
        board->GetGameObject()->SetActive(true);
        Owned(TweenScale(*board, 1.0f, kBoardTime).SetEase(Ease::OutBack), board);
    }
}

void Level6::CloseBulletinBoard() {
    // Switched off at once, so a second tap during the shrinking does not close the board again.
    if (Image* close = closeTrigger.Get()) close->SetRaycastTarget(false);
    if (RectTransform* board = bulletinBoard.Get()) {
        Ref<GameObject> go = board->GetGameObject();
        // The board stays active until it has shrunk, otherwise the closing would not be seen.
        Owned(TweenScale(*board, 0.0f, kBoardTime).SetEase(Ease::InBack), board).OnComplete([go] {
            if (GameObject* g = go.Get()) g->SetActive(false);
        });
    }
    if (!isFirstBulletinBoard) return;
    // Cleared before the narration starts, since BackFromTheStreet reads the flag when those lines
    // are done.
    isFirstBulletinBoard = false;
    StreetNarration(kBulletinBoardLine);
}

// The first visit gives a hint and its own line; later visits get the shorter route,
// kBillboardsAgainLine with no hint. Unlike the bulletin board, the flag falls on opening, as
// there is nothing to close.
void Level6::OpenBillBoards() {
    SetShown(billBoardsHint.Get(), false);
    int line = kBillboardsAgainLine;
    if (isFirstBillBoards) {
        GetHint();
        isFirstBillBoards = false;
        line = kFirstBillboardsLine;
    }
    StreetNarration(line);
}

void Level6::ActiveSetPainting() {
    if (SetPaintingChat* chat = setPainting.Get()) {
        chat->ClearChatRecord();
        chat->ClearRole();
    }
    ShowPortraitAt(kPasserbyLine);
    // He steps up into the dialogue: the small figure in the street gives way to his portrait.
    if (Image* passer = clickPasserby.Get()) {
        passer->SetRaycastTarget(false);
        SetShown(passer, false);
    }
}

void Level6::ClickSky() {
    NoticeAppear(kSkyNotice);
}

void Level6::ClickOther() {
    NoticeAppear(kOtherNotice);
}

void Level6::NoticeAppear(std::string LanguageID) {
    m_Notice.Show(LanguageID);
}

// Pops up the hint banner and counts it, up to kHintsPerPlay. A call past the limit, or without a
// banner, changes nothing.
void Level6::GetHint() {
    if (noticeNumber >= kHintsPerPlay) return;
    RectTransform* hint = getHint.Get();
    if (!hint) return;
    // A pop-up still out jumps to its end without hiding itself later.
    m_HintShow.Kill();
    // Stops tweens on the banner itself as well, so an old shrink cannot pull against the new
    // growth.
    Tweens::Kill(hint);
    ++noticeNumber;
    SoundManager::Instance()->PlayEffect(SoundName::effect_idea);
    Ref<GameObject> go = hint->GetGameObject();
    go->SetActive(true);
    m_HintShow = OwnedSequence(this);
    m_HintShow.Append(TweenScale(*hint, 1.0f, kBoardTime).SetEase(Ease::OutBack));
    // The growth is taken off the hold: full size at 0.2 seconds, a wait of 1.8, shrinking from
    // 2.0 and hidden at 2.2.
    m_HintShow.AppendInterval(kHintShown - kBoardTime);
    m_HintShow.Append(TweenScale(*hint, 0.0f, kBoardTime).SetEase(Ease::InBack));
    m_HintShow.AppendCallback([go] {
        if (GameObject* g = go.Get()) g->SetActive(false);
    });
}

// Marks both places whether or not they were visited; opening a place removes its own marker.
void Level6::SelectHint() {
    SetShown(billBoardsHint.Get(), true);
    SetShown(bulletinBoardHint.Get(), true);
}

}  // namespace tessaly
