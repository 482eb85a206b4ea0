/*
 * Plays a portrait dialogue and then a dinner told in bubbles, with one AfterChat serving both.
 * The opening leads to the dialogue, whose choices reach AfterChoice; that records isTakeAShower
 * and isVest, edits the hint marks and goes through ChangeToBG2 to the dinner. There ClickTrigger
 * steps the bubbles and AfterChat runs the operations, with the two flags deciding which lines are
 * skipped and how the meal ends. The girl's face is driven alongside by ShowExpression and an
 * endless blink loop, which has to be stopped before another picture takes over.
 */
#include "levels/Level24.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoiceRows.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

constexpr double kTapBack = 0.2;
constexpr float kFailedDelay = 2.0f;
constexpr double kBlinkShut = 0.5;
constexpr double kBlinkGap = 5.0;
constexpr double kLick = 0.5;
constexpr double kAsideBubbleOut = 1.0;
constexpr double kAsideFade = 1.0;
constexpr double kEatWait = 2.0;
constexpr double kEatFade = 1.0;
constexpr double kEatPause = 0.5;
constexpr double kEatEnding = 4.0;
// Longer than the whole EatRole1 sequence, which takes at most 5.7 s, so the scene behind the mask
// is changed only once it is fully black.
constexpr double kEatRole1Ending = 6.0;
// The analytics milestone of the level's success path.
constexpr int kMilestone = 25;

// The marks of the three rows, in the order run, lean in, fashion.
void SetMarks(const char* run, const char* leanIn, const char* fashion) {
    // A null mark leaves that row as it is, so a caller can change one row without knowing the
    // others.
    if (run) ChoiceRows::SetHintMark(Level24::kRunRow, run);
    if (leanIn) ChoiceRows::SetHintMark(Level24::kLeanInRow, leanIn);
    if (fashion) ChoiceRows::SetHintMark(Level24::kFashionRow, fashion);
}

}  // namespace

void Level24::Describe(TypeBuilder<Level24>& t) {
    t.Field("blackMask", &Level24::blackMask)
        .Field("clickTrigger", &Level24::clickTrigger)
        .Field("bg1", &Level24::bg1)
        .Field("bg2", &Level24::bg2)
        .Field("girl", &Level24::girl)
        .Field("girlEyes", &Level24::girlEyes)
        .Field("expression", &Level24::expression)
        .Field("mouth1", &Level24::mouth1)
        .Field("mouth2", &Level24::mouth2)
        .Field("girlVomiting", &Level24::girlVomiting)
        .Field("vomitingBG", &Level24::vomitingBG)
        .Field("girlEyesAndLips", &Level24::girlEyesAndLips)
        .Field("role1", &Level24::role1)
        .Field("roel1Down", &Level24::roel1Down)
        .Field("food1", &Level24::food1)
        .Field("food2", &Level24::food2)
        .Field("normalChatBG", &Level24::normalChatBG)
        .Field("psychologicalChatBG", &Level24::psychologicalChatBG)
        .Field("normalChatText", &Level24::normalChatText)
        .Field("psychologicalChatText", &Level24::psychologicalChatText);
    t.Method("Init", &Level24::Init)
        .Method("ChangeBG", &Level24::ChangeBG)
        .Method("AfterChoice", &Level24::AfterChoice)
        .Method("ShowChoice", &Level24::ShowChoice)
        .Method("AddListener", &Level24::AddListener)
        .Method("ChangeToBG2", &Level24::ChangeToBG2)
        .Method("AfterChat", &Level24::AfterChat)
        .Method("ClickTrigger", &Level24::ClickTrigger)
        .Method("ShowExpression", &Level24::ShowExpression)
        .Method("GirlEyes", &Level24::GirlEyes)
        .Method("EatRole1", &Level24::EatRole1)
        .Method("GirlVomiting", &Level24::GirlVomiting);
}

void Level24::Init() {
    LevelBase::Init();
    // The rows stay edited for the whole run: every start begins from the marks of the path
    // without the shower, whatever the last play left.
    SetMarks("0", "1", "1");
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.SetLayers(normalChatBG, normalChatText, psychologicalChatBG, psychologicalChatText);
    m_Chat.SetSteps(*this, &Level24::ClickTrigger, &Level24::AfterChat, &Level24::ShowChoice);
    // Another speaker closes the old bubble on either layer.
    m_Chat.otherLayer = OtherLayerBubble::Shrink;
    m_Face.expression = expression;
    m_Face.girlEyes = girlEyes;
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat")) {
        opening->m_LevelName = m_LevelName;
        SubscribeOnce(opening->changBG, this, &Level24::ChangeBG);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level24::ChangeBG() {
    Ref<Level24> self = this;
    auto hideOpening = [self] {
        if (Level24* level = self.Get()) SetShown(level->dormitory.Get(), false);
    };
    auto startDialogue = [self] {
        Level24* level = self.Get();
        if (!level) return;
        SetPaintingChat* chat = level->LoadPrefab(level->setPainting, "SetPaintingChat");
        if (!chat) return;
        // The name and the role switch are set before Init runs, and the events are subscribed
        // after it.
        chat->m_LevelName = level->m_LevelName;
        chat->isChangeRole = true;
        chat->Init();
        SubscribeOnce(chat->afterChat, level, &Level24::AfterChat);
        SubscribeOnce(chat->afterChoice, level, &Level24::AfterChoice);
        // Index 1 is read directly, so the prefab's left roles must reach at least that far.
        if (Image* ned = chat->leftRoles[1].Get())
            ned->SetSprite(Assets::Find<Sprite>("Role1_Vest"));
    };
    Image* mask = blackMask.Get();
    if (!mask) {
        hideOpening();
        startDialogue();
        return;
    }
    BlackFade(this, *mask, {.onBlack = hideOpening, .onClear = startDialogue});
}

void Level24::AfterChoice(std::string choiceOperationID) {
    const std::string& id = choiceOperationID;
    if (id == "SelectCloth") {
        isTakeAShower = true;
        // The reverse of the marks set in Init. The clothes choice then changes only the run row:
        // ChangeCloth0 makes "1", "0", "0" into "0", "0", "0", while ChangeCloth1 and ChangeCloth2
        // leave it at "1".
        SetMarks("1", "0", "0");
        chatChoiceID = "L24C20";
        ShowChoice();
    } else if (id == "ChangeCloth0") {
        SetMarks("0", nullptr, nullptr);
        ChangeToBG2();
    } else if (id == "ChangeCloth1" || id == "ChangeCloth2") {
        isVest = false;
        SetMarks("1", nullptr, nullptr);
        if (Image* ned = role1.Get())
            ned->SetSprite(
                Assets::Find<Sprite>(id == "ChangeCloth1" ? "Role1Back1" : "Role1Back2"));
        ChangeToBG2();
    } else if (id == "ChangeToBG2") {
        SetMarks("0", "1", "1");
        AddListener();
        ChangeToBG2();
    }
}

void Level24::ShowChoice() {
    // Only a first panel made without the shower arms the floating button's choice hint.
    ShowChoicePanel(*this, choiceBG, &Level24::AfterChoice, &Level24::ClickTrigger,
                    &Level24::AddListener, [this](ChoiceBG& panel, bool made) {
                        if (!made || isTakeAShower) panel.isChoice = false;
                    });
}

void Level24::AddListener() {
    m_Chat.GiveTapBack();
}

// The dialogue is hidden and the background swapped on black, and the first bubble waits until the
// screen is clear. Without a mask both happen at once, in the same order.
void Level24::ChangeToBG2() {
    Ref<Level24> self = this;
    auto toDinner = [self] {
        Level24* level = self.Get();
        if (!level) return;
        SetShown(level->setPainting.Get(), false);
        ShowInstead(level->bg1, level->bg2);
    };
    auto firstBubble = [self] {
        Level24* level = self.Get();
        if (!level) return;
        level->GirlEyes();
        // ClickTrigger moves the chat on, so the number is first set back by one: from 30, for
        // example, the step starts at 29.
        --chatNumber;
        level->ClickTrigger();
    };
    Image* mask = blackMask.Get();
    if (!mask) {
        toDinner();
        firstBubble();
        return;
    }
    BlackFade(this, *mask, {.onBlack = toDinner, .onClear = firstBubble});
}

void Level24::AfterChat() {
    m_Chat.AfterChatHead();
    if (!RefreshChatInfo()) {
        m_Chat.Arm(kTapBack);
        return;
    }
    const std::string& id = chatOperationID;
    if (id == "AddChatNumber6" || id == "AddChatNumber8") {
        // The last character is the distance: '6' - '0' gives 6. This reads a single digit, so an
        // id ending in 12 would add only 2.
        chatNumber += id.back() - '0';
        ClickTrigger();
    } else if (id == "IsVest") {
        // The three lines after this one are passed over when other clothes were chosen; with the
        // vest still on, the chat simply runs into them.
        if (!isVest) chatNumber += 3;
        ClickTrigger();
    } else if (id == "Aside1") {
        m_Chat.Disarm();
        OpenCenterAside(*this, centerAside, true, &Level24::AfterChat);
        // The old bubble stays for the first second of the narration and is then cleared.
        DelayCall(this, kAsideBubbleOut, [this] { m_Chat.ClearBubble(0); });
    } else if (id == "AddChatNumber7") {
        m_Chat.Disarm();
        chatNumber += 7;
        if (CenterAside* aside = centerAside.Get()) {
            if (Image* image = aside->centerAside.Get())
                Owned(TweenFade(*image, 0, kAsideFade), this);
            if (Text* text = aside->asideText.Get()) Owned(TweenFade(*text, 0, kAsideFade), this);
        }
        // The wait equals the fade, so the next bubble comes when the narration is gone. It runs
        // even if there is no panel to fade.
        DelayCall(this, kAsideFade, [this] { ClickTrigger(); });
    } else if (id == "LickingLips") {
        SetFace("IsPlay2", true);
        DelayCall(this, kLick, [this] { SetFace("IsPlay2", false); });
        // The tap is armed alongside the lick, not after it.
        m_Chat.Arm(kTapBack);
    } else if (id == "Serving") {
        m_Chat.Disarm();
        Image* mask = blackMask.Get();
        auto serve = [this] {
            m_Chat.ClearBubble(0);
            SetShown(food1, true);
            SetShown(food2, true);
        };
        if (!mask) {
            serve();
            ClickTrigger();
        } else {
            BlackFade(this, *mask, {.onBlack = serve, .onClear = [this] { ClickTrigger(); }});
        }
    } else if (id == "Eat") {
        EatRole1();
        // At 4.0 s the second mouth is still fading in and the mask has not begun to darken, so
        // this ending is called over the open scene.
        DelayCall(this, kEatEnding, [this] { RunChatEnding(*this, "Failed2"); });
    } else if (id == "EatRole1") {
        EatRole1();
        DelayCall(this, kEatRole1Ending, [this] {
            // The shower decides the end of the same meal: with it the level fails here, without
            // it the scene is rebuilt behind the black mask and the mask fades away before
            // "Success" is run.
            if (isTakeAShower) {
                Failed(0, 0, 0);
                return;
            }
            GAManager::Instance()->PassLevel(kMilestone);
            GirlVomiting();
            ++chatNumber;
            RefreshChatInfo();
            if (RectTransform* bubble = m_Chat.BubbleOf(0, 1)) {
                // A scale tween still running on the bubble would overwrite the full size set
                // next, so it is killed first.
                Tweens::Kill(bubble);
                bubble->SetLocalScale({1, 1, 1});
            }
            // The line is written straight into the bubble instead of going through ClickTrigger,
            // so it is already there when the mask clears.
            if (Text* text = m_Chat.TextOf(0, 1)) text->SetText(chatTxt);
            Sequence seq = OwnedSequence(this);
            if (Image* mask = blackMask.Get()) seq.Append(TweenFade(*mask, 0, kEatFade));
            seq.AppendCallback([this] { RunChatEnding(*this, "Success"); });
        });
    } else if (id == "Failed1") {
        m_Chat.Disarm();
        RunChatEnding(*this, id);
    } else if (id == "Failed") {
        RunChatEnding(*this, id, kFailedDelay);
    } else if (bg2 && bg2->ActiveSelf()) {
        // Reported only once the dinner scene is active. During the portrait dialogue, which also
        // ends up in this method, an id without a branch is passed over.
        m_Chat.UnknownOperation(id);
    }
}

void Level24::ClickTrigger() {
    m_Chat.Step([this] { ShowExpression(); });
}

void Level24::ShowExpression() {
    switch (m_Face.ShowExpression(expressionID)) {
        case SceneFace::Shown::PlainEyes:
            SetFace("IsPlay1", true);
            GirlEyes();
            SetFace("IsClose", false);
            break;
        case SceneFace::Shown::Picture:
            // Stopped, not forgotten: a later plain face starts it again.
            m_Blink.Kill();
            SetFace("IsPlay1", false);
            SetFace("IsClose", true);
            break;
        // The same face again leaves the blink loop alone, so its 5 s pause isn't started over
        // with every line.
        case SceneFace::Shown::Unchanged:
            break;
    }
}

void Level24::GirlEyes() {
    // The old loop never ends by itself; left running, it would set IsPlay1 against the new one.
    // One round is 0.5 s on and 5.0 s off, 5.5 s in all, starting with a blink.
    m_Blink.Kill();
    Sequence seq = OwnedSequence(this);
    seq.SetLoops(-1, LoopType::Restart);
    seq.AppendCallback([this] { SetFace("IsPlay1", true); });
    seq.AppendInterval(kBlinkShut);
    seq.AppendCallback([this] { SetFace("IsPlay1", false); });
    seq.AppendInterval(kBlinkGap);
    m_Blink = seq;
}

void Level24::SetFace(const char* parameter, bool on) {
    if (FrameAnimator* face = girlEyesAndLips.Get()) face->SetBool(parameter, on);
}

void Level24::EatRole1() {
    m_Blink.Kill();
    if (FrameAnimator* face = girlEyesAndLips.Get()) face->SetEnabled(false);
    m_Chat.Disarm();
    Image* mask = blackMask.Get();
    // From here the mask catches the taps though it is still clear; this method doesn't release
    // them.
    if (mask) mask->SetRaycastTarget(true);
    // With all parts present, the bubble shrinks from 2.0 to 2.2 s, the first mouth replaces the
    // expression by 3.2, the second comes in from 3.7 to 4.7, and the screen is black at 5.7. The
    // callers' delays are counted from the same start, so a changed time here has to be checked
    // against kEatEnding and kEatRole1Ending.
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kEatWait);
    seq.AppendCallback([this] { m_Chat.currentRoleID = -1; });
    if (RectTransform* bubble = m_Chat.currentChat.Get())
        seq.Append(TweenScale(*bubble, 0.0f, 0.2));
    if (Image* mouth = mouth1.Get()) seq.Append(TweenFade(*mouth, 1, kEatFade));
    if (Image* face = expression.Get()) seq.Join(TweenFade(*face, 0, kEatFade));
    seq.AppendInterval(kEatPause);
    if (Image* mouth = mouth2.Get()) seq.Append(TweenFade(*mouth, 1, kEatFade));
    if (mask) seq.Append(TweenFade(*mask, 1, kEatFade));
}

void Level24::GirlVomiting() {
    SetShown(role1, false);
    SetShown(roel1Down, true);
    // The body is made fully transparent instead of being hidden, so its object stays active.
    if (Image* body = girl.Get()) body->SetColor({1, 1, 1, 0});
    SetShown(girlVomiting, true);
    SetShown(vomitingBG, true);
    // EatRole1 has faded both mouths in, so they have to go before the mask clears.
    SetShown(mouth1, false);
    SetShown(mouth2, false);
}

}  // namespace tessaly
