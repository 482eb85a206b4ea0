/*
 * Carries one conversation through several hosts: the dormitory opening, a portrait dialogue, the
 * phone, and finally m_Chat, the level's own bubbles in the game scenes. AfterChat is the shared
 * handler of the last three and picks the next move from the line's operation id. Timed moves hold
 * the conversation back and step it on when they finish, through PortraitNext before the game and
 * ClickTrigger within it. EnterGame is the point of handover: after it the portrait dialogue is
 * hidden, and bg3 or bg4 being active marks the game as running.
 */
#include "levels/Level20.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kCallFill = 0.5;
constexpr float kCallHalf = 0.5f;
constexpr double kSceneWait = 2.0;
constexpr double kSoulGrow = 2.0;
// Together with the fade this makes 2.0, the time the soul grows, so it vanishes just as it
// reaches full size.
constexpr double kSoulFadeAfter = 1.2;
constexpr double kSoulFade = 0.8;
constexpr double kEndingAfterSoul = 1.0;
constexpr double kWalkGirl = 2.0;
// Longer than the girl's walk, which is the one the ending waits for: role2 still has a second to
// go when it comes.
constexpr double kWalkRole2 = 3.0;
constexpr float kWalkToX = 500;
constexpr float kFailedDelay = 2.0f;

}  // namespace

void Level20::Describe(TypeBuilder<Level20>& t) {
    t.Field("blackMask", &Level20::blackMask)
        .Field("bg1", &Level20::bg1)
        .Field("bg2", &Level20::bg2)
        .Field("bg3", &Level20::bg3)
        .Field("clickTrigger", &Level20::clickTrigger)
        .Field("chatBG", &Level20::chatBG)
        .Field("chatText", &Level20::chatText)
        .Field("bg4", &Level20::bg4)
        .Field("soul", &Level20::soul)
        .Field("role2", &Level20::role2)
        .Field("girl", &Level20::girl);
    t.Method("Init", &Level20::Init)
        .Method("ChangeBG", &Level20::ChangeBG)
        .Method("AfterChat", &Level20::AfterChat)
        .Method("AfterChoice", &Level20::AfterChoice)
        .Method("ClickTrigger", &Level20::ClickTrigger)
        .Method("ShowChoice", &Level20::ShowChoice)
        .Method("AddListener", &Level20::AddListener);
}

void Level20::Init() {
    LevelBase::Init();
    // m_Chat is made ready here but stays idle until EnterGame takes its first step.
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.SetLayers(chatBG, chatText);
    m_Chat.SetSteps(*this, &Level20::ClickTrigger, &Level20::AfterChat, &Level20::ShowChoice);
    m_Chat.operationTap = OperationTap::AtOnce;
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat")) {
        opening->m_LevelName = m_LevelName;
        SubscribeOnce(opening->changBG, this, &Level20::ChangeBG);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level20::ChangeBG() {
    Ref<Level20> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level20* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level20::AfterChat,
                                 &Level20::AfterChoice);
    });
}

// Tells AfterChat whether an unknown id belongs to m_Chat; during the portrait dialogue neither
// scene is shown and such an id is left alone. ToPicnic swaps one scene for the other, so this
// holds across that change.
bool Level20::InGame() const {
    const GameObject* meadow = bg3.Get();
    const GameObject* lake = bg4.Get();
    return (meadow && meadow->ActiveSelf()) || (lake && lake->ActiveSelf());
}

// Steps the portrait dialogue from code, as the last act of a timed move.
void Level20::PortraitNext() {
    if (SetPaintingChat* chat = setPainting.Get()) chat->ClickTrigger(true, nullptr);
}

void Level20::AfterChat() {
    SetPaintingChat* chat = setPainting.Get();
    if (chat) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    if (!RefreshChatInfo()) return;
    // A copy, not a reference: a branch may step the chat, and a new line could change
    // chatOperationID while the id is still being compared.
    const std::string id = chatOperationID;
    if (id == "Phone") {
        // The three handovers between portraits and phone move chatNumber on themselves, as they
        // do not go through PortraitNext.
        ++chatNumber;
        OpenPhoneChat(*this, phone, {.title = "Role8_1"}, &Level20::AfterChat);
        // The old lines and portraits are cleared, so the dialogue is empty when
        // "ActiveSetPainting" brings it back.
        if (chat) {
            chat->ClearChatRecord();
            chat->ClearRole();
        }
    } else if (id == "ActivePhone") {
        ++chatNumber;
        if (Phone* p = phone.Get()) {
            ReturnPhone(*p);
            p->AutoReply();
        }
        if (chat) {
            chat->ClearRole();
            chat->ClearChatRecord();
        }
    } else if (id == "ActiveSetPainting") {
        if (Phone* p = phone.Get()) {
            p->Close();
            p->CloseMessage();
            p->ClearRecord();
        }
        ++chatNumber;
        LoadPrefab(setPainting, "SetPaintingChat");
    } else if (id == "HangUp") {
        // Mum's portrait fades with the call picture; a call without her portrait only empties
        // the picture, and the dialogue goes on either way.
        Sequence seq = OwnedSequence(this);
        if (Image* call = bg2.Get())
            seq.Append(TweenFill(*call, 0, kCallFill));
        else
            seq.AppendInterval(kCallFill);
        // Join starts the fade together with whatever was appended last, which is why a missing
        // picture still appends an interval above.
        if (Image* mum = PortraitImage(chat, PortraitSide::kRight, kCaller))
            seq.Join(TweenFade(*mum, 0, kCallFill));
        seq.AppendCallback([this] { PortraitNext(); });
    } else if (id == "Role1Leave") {
        PortraitLeave(*this, FindPortrait(chat, PortraitSide::kRight, "Role1(Clone)"),
                      {.then = [this] { PortraitNext(); }});
    } else if (id == "Cut") {
        if (chat) chat->Cut();
    } else if (id == "EnterGame") {
        EnterGame();
    } else if (id == "ChangeBG") {
        ToPicnic();
    } else if (id == "SoulAppear") {
        SoulAppear();
    } else if (id == "Success") {
        // The ending is not run here: WalkOff plays first and reports "Success" itself. SoulAppear
        // does the same with "Failed2".
        WalkOff();
    } else if (id == "Failed1") {
        RunChatEnding(*this, id);
    } else if (id == "Failed") {
        RunChatEnding(*this, id, kFailedDelay);
    } else if (InGame()) {
        // An id the game does not know gives the tap back: the chat never stalls.
        m_Chat.UnknownOperation(id);
    }
}

void Level20::AfterChoice(std::string choiceOperationID) {
    SetPaintingChat* chat = setPainting.Get();
    if (chat) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    // Other choices need nothing more from the level here.
    if (choiceOperationID != "PhoneCall") return;
    // The goto line is shown with record once the call picture fills half the screen.
    --chatNumber;
    // The picture stays half filled during the call; "HangUp" later empties it.
    Sequence seq = OwnedSequence(this);
    if (Image* call = bg2.Get())
        seq.Append(TweenFill(*call, kCallHalf, kCallFill));
    else
        seq.AppendInterval(kCallFill);
    seq.AppendCallback([this] { PortraitNext(); });
}

void Level20::EnterGame() {
    Image* mask = blackMask.Get();
    Ref<Level20> self = this;
    // Runs under black. bg3 has to be shown before startChat, because InGame reads it when the
    // first line's operation reaches AfterChat.
    auto intoGame = [self] {
        Level20* level = self.Get();
        if (!level) return;
        if (Phone* p = level->phone.Get()) p->Close();
        SetShown(level->bg1, false);
        SetShown(level->bg3, true);
        // The portrait dialogue has no part in the game.
        SetShown(level->setPainting.Get(), false);
    };
    // The tap is handed back before the first step, so an operation on that first line can still
    // take it away.
    auto startChat = [self] {
        if (Level20* level = self.Get()) {
            level->m_Chat.GiveTapBack();
            level->ClickTrigger();
        }
    };
    // Without a mask the change keeps the same two-second wait, then does both parts back to back.
    if (!mask) {
        DelayCall(this, kSceneWait, [intoGame, startChat] {
            intoGame();
            startChat();
        });
        return;
    }
    BlackFade(this, *mask, {.waitBefore = kSceneWait, .onBlack = intoGame, .onClear = startChat});
}

// Leads from bg3 to bg4 after a wait that leaves the last line time to be read. The chat then
// steps on by itself, without a tap.
void Level20::ToPicnic() {
    Image* mask = blackMask.Get();
    Ref<Level20> self = this;
    auto swap = [self] {
        if (Level20* level = self.Get()) ShowInstead(level->bg3, level->bg4);
    };
    auto next = [self] {
        if (Level20* level = self.Get()) level->ClickTrigger();
    };
    if (!mask) {
        DelayCall(this, kSceneWait, [swap, next] {
            swap();
            next();
        });
        return;
    }
    PlainFade(this, *mask, {.waitBefore = kSceneWait, .onBlack = swap, .onClear = next});
}

// The bubble narrows away from 2.0 to 2.1, the soul grows until 4.1 and the ending comes at 5.1.
// Missing objects are replaced by intervals of the same length, so the ending keeps its moment.
void Level20::SoulAppear() {
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kSceneWait);
    if (RectTransform* bubble = m_Chat.currentChat.Get())
        seq.Append(TweenScaleX(*bubble, 0, 0.1));
    else
        seq.AppendInterval(0.1);
    // Insert counts from the start of the sequence, so this sum must match what was appended
    // before the soul. The fade then runs from 3.3 to 4.1; a change to the wait or the bubble's
    // 0.1 has to be made here as well.
    const double soulStart = kSceneWait + 0.1;
    if (Image* ghost = soul.Get()) {
        seq.Append(TweenScale(ghost->Transform(), 0.8f, kSoulGrow));
        seq.Insert(soulStart + kSoulFadeAfter, TweenFade(*ghost, 0, kSoulFade));
    } else {
        seq.AppendInterval(kSoulGrow);
    }
    seq.AppendInterval(kEndingAfterSoul);
    seq.AppendCallback([this] { RunChatEnding(*this, "Failed2"); });
}

void Level20::WalkOff() {
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kSceneWait);
    if (RectTransform* bubble = m_Chat.currentChat.Get())
        seq.Append(TweenScale(*bubble, 0.0f, 0.2));
    else
        seq.AppendInterval(0.2);
    // Comes at 2.2 seconds. The walks are tweens of their own and do not lengthen the sequence, so
    // the interval after them is what holds the ending back until 4.2.
    seq.AppendCallback([this] {
        if (RectTransform* g = girl.Get()) {
            // Half a turn about the y axis mirrors the flat figure, so she faces the other way as
            // she walks.
            g->SetLocalEulerAngles({0, 180, 0});
            Owned(TweenMoveX(*g, kWalkToX, kWalkGirl), this);
        }
        if (RectTransform* r = role2.Get()) Owned(TweenMoveX(*r, kWalkToX, kWalkRole2), this);
    });
    seq.AppendInterval(kWalkGirl);
    seq.AppendCallback([this] { RunChatEnding(*this, "Success"); });
}

void Level20::ClickTrigger() {
    m_Chat.Step();
}

// Choices made in the game end in the same AfterChoice as those of the portrait dialogue;
// ClickTrigger and AddListener are what tie the panel to m_Chat.
void Level20::ShowChoice() {
    ShowChoicePanel(*this, choiceBG, &Level20::AfterChoice, &Level20::ClickTrigger,
                    &Level20::AddListener);
}

// Despite its name it subscribes nothing: it makes the game chat tappable again.
void Level20::AddListener() {
    m_Chat.GiveTapBack();
}

}  // namespace tessaly
