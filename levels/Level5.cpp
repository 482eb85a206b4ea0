/*
 * Plays a branching chat adventure in which a line's operation id or a chosen answer starts a
 * timeline that moves pictures, changes rooms and brings up the next line. Lines appear in scene
 * bubbles, the system narration, the black mask's narration, the phone and prefab dialogues, which
 * share chatNumber and the fields RefreshChatInfo loads. A timeline that changes chatNumber must
 * therefore refresh before it reads chatTxt or roleID itself. AfterChat passes ids to Operate, and
 * AfterChoice passes them to Choose. A branch has to step a chat, open a narration, give the tap
 * back or end the level, or the story stands still.
 */
#include "levels/Level5.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoiceRows.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

// Many timelines place the step after a fade exactly one second later, so a longer fade here would
// let pictures change before the screen is covered.
constexpr double kFade = 1.0;
constexpr float kMaskStep = 0.2f;  // each tap of the mask's narration darkens it this much

void Play(SoundName name) {
    SoundManager::Instance()->PlayEffect(name);
}

RectTransform* RectOf(GameObject* go) {
    return go ? &go->Transform() : nullptr;
}

void SetAlpha(Graphic* g, float alpha) {
    if (!g) return;
    Color c = g->GetColor();
    c.a = alpha;
    g->SetColor(c);
}

// A picture that fills in: shown from empty at full alpha, so it shows again after a fade.
Tween FillFromEmpty(Object* owner, Image* image, double seconds) {
    if (!image) return {};
    image->SetFillAmount(0);
    SetAlpha(image, 1);
    return FillTo(owner, image, 1, seconds);
}

}  // namespace

void Level5::Describe(TypeBuilder<Level5>& t) {
    t.Field("clickTrigger", &Level5::clickTrigger)
        .Field("blackMask", &Level5::blackMask)
        .Field("dropEffect", &Level5::dropEffect)
        .Field("collisionEffect", &Level5::collisionEffect)
        .Field("midText", &Level5::midText)
        .Field("systemAside", &Level5::systemAside)
        .Field("systemText", &Level5::systemText)
        .Field("text1", &Level5::text1)
        .Field("text2", &Level5::text2)
        .Field("bg2", &Level5::bg2)
        .Field("bg3", &Level5::bg3)
        .Field("bg4", &Level5::bg4)
        .Field("bear", &Level5::bear)
        .Field("bearEyesSurprise", &Level5::bearEyesSurprise)
        .Field("bearEyesOpened", &Level5::bearEyesOpened)
        .Field("trick", &Level5::trick)
        .Field("eyesLight", &Level5::eyesLight)
        .Field("surpriseMask", &Level5::surpriseMask)
        .Field("pawPrint", &Level5::pawPrint)
        .Field("closedBox", &Level5::closedBox)
        .Field("knifeLight", &Level5::knifeLight)
        .Field("openedBox", &Level5::openedBox)
        .Field("boxLight", &Level5::boxLight)
        .Field("bg5", &Level5::bg5)
        .Field("bg6", &Level5::bg6)
        .Field("planner", &Level5::planner)
        .Field("plannerBrand", &Level5::plannerBrand)
        .Field("knifeLight2", &Level5::knifeLight2)
        .Field("cage", &Level5::cage)
        .Field("jail", &Level5::jail)
        .Field("jail2", &Level5::jail2)
        .Field("MM", &Level5::MM)
        .Field("MMStand", &Level5::MMStand)
        .Field("MMExpression", &Level5::MMExpression)
        .Field("role", &Level5::role)
        .Field("normalExpression", &Level5::normalExpression)
        .Field("angryExpression", &Level5::angryExpression)
        .Field("shoutExpression", &Level5::shoutExpression)
        .Field("body", &Level5::body)
        .Field("roleWithKnife", &Level5::roleWithKnife)
        .Field("roleDrink", &Level5::roleDrink)
        .Field("pawPrint2", &Level5::pawPrint2)
        .Field("roleDown", &Level5::roleDown)
        .Field("soul", &Level5::soul)
        .Field("choiceText", &Level5::choiceText)
        .Field("chatBG", &Level5::chatBG)
        .Field("chatText", &Level5::chatText)
        .Field("cloud", &Level5::cloud)
        .Field("leftCloud", &Level5::leftCloud)
        .Field("rightCloud", &Level5::rightCloud);
    t.Method("Init", &Level5::Init)
        .Method("ChangeBG", &Level5::ChangeBG)
        .Method("AfterChat", &Level5::AfterChat)
        .Method("AfterChoice", &Level5::AfterChoice)
        .Method("ClickTrigger", &Level5::ClickTrigger)
        .Method("AddListener", &Level5::AddListener)
        .Method("ActiveSystemAside", &Level5::ActiveSystemAside)
        .Method("ClickSyetemAside", &Level5::ClickSyetemAside)
        .Method("ClickAside", &Level5::ClickAside)
        .Method("CloudAppear", &Level5::CloudAppear)
        .Method("ShowChoice", &Level5::ShowChoice);
}

Level5::Level5() = default;

void Level5::Init() {
    LevelBase::Init();
    // A play before this one marked "No" wrong: it is right again until it is taken.
    ChoiceRows::SetHintMark(kNoRow, "1");

    // The level has a single set of bubbles, at index 0. Say and TypeOut's callers ask for the
    // same index, so a bubble set added elsewhere would not reach them.
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.chatBG[0] = chatBG;
    m_Chat.chatText[0] = chatText;
    m_Chat.operationTap = OperationTap::AtOnce;
    m_Chat.onStep = [this] { ClickTrigger(); };
    // The channel is noted just before AfterChat, which reads and resets it. Outlets that call
    // AfterChat directly, such as the phone, count as Channel::Other.
    m_Chat.onOperation = [this] {
        m_Channel = Channel::Bubble;
        AfterChat();
    };
    m_Chat.onChoice = [this] { ShowChoice(); };
    m_Aside.area = systemAside;
    m_Aside.text = systemText;
    m_Aside.onStep = [this] { ClickSyetemAside(); };
    m_Aside.onOperation = [this] {
        m_Channel = Channel::System;
        AfterChat();
    };
    m_Aside.onChoice = [this] { ShowChoice(); };

    // The story goes on from the opening dialogue through its changBG event, which starts
    // ChangeBG. Until then the level shows no line of its own.
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat")) {
        opening->m_LevelName = m_LevelName;
        SetShown(opening->role0Mask.Get(), true);
        SubscribeOnce(opening->changBG, this, &Level5::ChangeBG);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

// The screen darkens from 1 to 2, the room changes at 2 while it is covered, and it clears from 3
// to 4. The phone opens after that, so its chat does not start behind the mask.
void Level5::ChangeBG() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] { FadeTo(this, blackMask.Get(), 1, kFade, Ease::Linear); });
    seq.InsertCallback(2, [this] {
        SetShown(dormitory.Get(), false);
        SetShown(bg2.Get(), true);
    });
    seq.InsertCallback(3, [this] { FadeTo(this, blackMask.Get(), 0, kFade, Ease::Linear); });
    seq.InsertCallback(4, [this] {
        RefreshChatInfo();
        // The phone opens on its chat with Dot, Pip's first line waiting to be sent.
        OpenPhoneChat(*this, phone,
                      {.title = "L5C100", .first = PhoneFirstStep::Message, .deskY = 0},
                      &Level5::AfterChat);
    });
}

// --- the dialogue ---

void Level5::AfterChat() {
    // Taken and reset before the early return, so the channel cannot outlive its line. Otherwise a
    // later phone line could give the tap back to the bubbles.
    const Channel from = m_Channel;
    m_Channel = Channel::Other;
    if (!RefreshChatInfo()) return;
    Operate(chatOperationID, from);
}

void Level5::AfterChoice(std::string choiceOperationID) {
    // An empty id must stop here, because Choose would switch off the bubble chat's tap and then
    // report an unknown operation.
    if (choiceOperationID.empty()) return;
    Choose(choiceOperationID);
}

void Level5::ClickTrigger() {
    m_Chat.Step(nullptr, [this](RectTransform& bubbleRect) {
        // Reads isPsychological when the callback runs, so the style belongs to the line that is
        // current then.
        StyleSceneBubble(bubbleRect, isPsychological, false, true);
    });
}

void Level5::AddListener() {
    m_Chat.GiveTapBack();
}

void Level5::ActiveSystemAside() {
    m_Aside.Open();
}

void Level5::ClickSyetemAside() {
    m_Aside.Step();
}

// One tap on the mask's narration, with the mask's tap off for the 1.5 s the step takes. AsideFade
// opens the mask at 0.2, so the first tap darkens it to 0.4, the fourth reaches 1.0 and later ones
// stay there.
void Level5::ClickAside() {
    Image* mask = blackMask.Get();
    if (!mask) return;
    mask->SetRaycastTarget(false);
    // Darker by a step, and no darker than black.
    FadeTo(this, mask, std::min(1.0f, mask->GetColor().a + kMaskStep), 0.5);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] {
        Text* label = midText.Get();
        // The old text vanishes at once and the new one fades in. If there is no next line, the
        // label stays invisible.
        if (label) label->SetColor({1, 1, 1, 0});
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (label) {
            label->SetText(chatTxt);
            FadeTo(this, label, 1, 0.5);
        }
    });
    // The text is fully in at 1.0 and stands for half a second before this check. A line with an
    // id goes on with the mask's tap still off, leaving its operation to give the tap back; a
    // plain line waits for the next tap.
    seq.InsertCallback(1.5, [this] {
        if (!chatOperationID.empty()) {
            m_Channel = Channel::Mask;
            AfterChat();
        } else if (Image* m = blackMask.Get()) {
            m->SetRaycastTarget(true);
        }
    });
}

// Offsets count from where a cloud is at the call, so one move must end before the next begins, or
// the clouds drift from their places. Zero seconds moves them at once, without a tween.
void Level5::MoveClouds(float leftBy, float rightBy, double seconds) {
    auto move = [this, seconds](const std::vector<Ref<RectTransform>>& clouds, float by) {
        for (const Ref<RectTransform>& ref : clouds) {
            RectTransform* c = ref.Get();
            if (!c) continue;
            // The clouds are stretched with the scene, and travel as far as it is wide.
            const float to = c->AnchoredPosition().x + FittedX(by);
            if (seconds <= 0)
                c->SetAnchoredPosition({to, c->AnchoredPosition().y});
            else
                MoveXTo(this, c, to, seconds);
        }
    };
    move(leftCloud, leftBy);
    move(rightCloud, rightBy);
}

// The clouds close during the first second, stay closed for one more and part during the third.
// Callers that change rooms do it one second after this call, when the view is covered. The cloud
// object stays shown afterwards, with the clouds back where they started.
void Level5::CloudAppear() {
    SetShown(cloud.Get(), true);
    MoveClouds(kCloudTravel, -kCloudTravel, 1);
    DelayCall(this, 2, [this] { MoveClouds(-kCloudTravel, kCloudTravel, 1); });
}

void Level5::ShowChoice() {
    // The question may come from either the bubbles or the system narration, and the narration is
    // told to fade in both cases.
    m_Aside.FadeOutForChoice();
    ShowChoicePanel(*this, choiceBG, &Level5::AfterChoice, &Level5::ClickTrigger,
                    &Level5::AddListener);
}

// Shows the current line in its speaker's bubble without stepping m_Chat, for timelines that pace
// their lines themselves. The chat info must be refreshed first, as roleID picks the bubble and
// chatTxt fills it. Returns null when the speaker has no bubble.
RectTransform* Level5::Say(double seconds) {
    if (Text* label = m_Chat.TextOf(0, roleID)) label->SetText(chatTxt);
    RectTransform* bubble = m_Chat.BubbleOf(0, roleID);
    RectTransform* before = m_Chat.currentChat.Get();
    if (before && before != bubble) {
        ScaleTo(this, before, 0, seconds);
        m_Chat.lastChat = before;
    }
    if (bubble) {
        // From nothing, also when the same bubble was just shrunk away.
        Tweens::Kill(bubble);
        bubble->SetLocalScale({0, 0, 0});
        ScaleTo(this, bubble, 1, seconds);
    }
    // Keeps the bubble chat's own record in line with what is on screen, so code that later
    // shrinks currentChat finds this bubble.
    m_Chat.currentChat = bubble;
    m_Chat.currentRoleID = roleID;
    return bubble;
}

// Types the current line into the label. Alpha goes back to 1 because the label may have been
// faded out before: Run fades midText from 12.3 to 13.3 and then types into it. With white false,
// the label keeps its own colour.
void Level5::TypeOut(Text* label, double seconds, bool white) {
    if (!label) return;
    label->SetText("");
    Color c = white ? Color{1, 1, 1, 1} : label->GetColor();
    c.a = 1;
    label->SetColor(c);
    Owned(TweenTypeText(*label, chatTxt, seconds, true), this);
}

// Wakes the outlet a line came from after an operation that shows nothing new. Channel::Other has
// no branch, so nothing is switched on for the phone or the prefab dialogues.
void Level5::GiveBack(Channel from) {
    if (from == Channel::System) {
        if (Image* area = systemAside.Get()) area->SetRaycastTarget(true);
    } else if (from == Channel::Bubble) {
        m_Chat.GiveTapBack();
        m_Chat.Arm(0);
    } else if (from == Channel::Mask) {
        if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
    }
}

// --- the operation ids of chat lines ---

void Level5::Operate(const std::string& id, Channel from) {
    // The channel matters to Dissipation and to unknown ids, which go back to the outlet the line
    // came from. The other ids continue in an outlet fixed by their own code, whichever one they
    // were read in.
    if (id == "AsideFade") {
        AsideFade();
    } else if (id == "EnterGame") {
        EnterGame();
    } else if (id == "BoxAppear") {
        BoxAppear();
    } else if (id == "SurpriseEyes") {
        SetShown(surpriseMask.Get(), true);
        SetShown(bearEyesSurprise.Get(), true);
        m_Chat.Arm(0.2);
        DelayCall(this, 1, [this] { SetShown(surpriseMask.Get(), false); });
    } else if (id == "TakeActionBack") {
        SetShown(body.Get(), true);
        SetShown(roleDrink.Get(), false);
        m_Chat.Arm(0.2);
    } else if (id == "BearLeave") {
        BearLeave();
    } else if (id == "UseSword") {
        UseSword();
    } else if (id == "Run") {
        Run();
    } else if (id == "MoveToNextBG") {
        MoveToNextBG();
    } else if (id == "BackToCity") {
        BackToCity();
    } else if (id == "Dissipation") {
        if (Image* ghost = soul.Get()) {
            FadeTo(this, ghost, 0, kFade);
            ScaleTo(this, &ghost->Transform(), 1.1f, kFade);
        }
        // The game's next line comes on the next tap, once the ghost is gone.
        DelayCall(this, kFade, [this, from] { GiveBack(from); });
    } else if (id == "QuitGame") {
        QuitGame(false);
    } else if (id == "QuitGame2") {
        QuitGame(true);
    } else if (id == "UninstallGame") {
        UninstallGame();
    } else if (id == "Success") {
        Win();
    } else if (id == "Failed1" || id == "Failed2") {
        // The bubbles stop taking taps before the ending starts, so another tap cannot step the
        // chat past the failing line.
        m_Chat.Disarm();
        RunChatEnding(*this, id);
    } else if (id == "Failed") {
        RunChatEnding(*this, id, 2);
    } else if (from == Channel::Bubble) {
        m_Chat.UnknownOperation(id);
    } else if (from == Channel::System) {
        m_Aside.UnknownOperation(id);
    } else {
        // The mask and the other dialogues have no chat object here that could report an unknown
        // id, so the level logs it. Giving the tap back keeps a wrong id on the mask's narration
        // from stopping the story.
        Log::Warning("the operation id \"" + id + "\" of line " + std::to_string(chatNumber) +
                         " is not one the level knows",
                     m_LevelName);
        GiveBack(from);
    }
}

// Passes from the phone to the mask's narration. The phone closes at 2 as the mask darkens to 0.2,
// the first text fades in from 2.5 to 3, and the mask takes taps from then on, with ClickAside
// handling them.
void Level5::AsideFade() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        if (Phone* p = phone.Get()) p->Close();
        FadeTo(this, blackMask.Get(), kMaskStep, 0.5);
    });
    seq.InsertCallback(2.5, [this] {
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (Text* label = midText.Get()) {
            label->SetText(chatTxt);
            FadeTo(this, label, 1, 0.5);
        }
    });
    seq.InsertCallback(3, [this] {
        Image* mask = blackMask.Get();
        if (!mask) return;
        // The mask's one listener, however often the narration is opened.
        if (auto* button = mask->GetComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] { ClickAside(); });
        }
        mask->SetRaycastTarget(true);
    });
}

void Level5::EnterGame() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] {
        // Shifts the clouds one travel the opposite way at once, so that the closing move brings
        // them back to where they stood and the parting move leaves them shifted. Later
        // CloudAppear calls start from there and need no such jump.
        MoveClouds(-kCloudTravel, kCloudTravel, 0);
        CloudAppear();
    });
    // The clouds set off at 1 and have closed by now, so the phone, the old room and the hero can
    // change unseen. They begin to part at 3, when the first line of the game opens.
    seq.InsertCallback(2, [this] {
        if (Phone* p = phone.Get()) p->Close();
        SetShown(bg3.Get(), true);
        SetShown(bg2.Get(), false);
        SetShown(role.Get(), true);
    });
    seq.InsertCallback(3, [this] {
        ++chatNumber;
        RefreshChatInfo();
        ActiveSystemAside();
        // The bubble chat's one listener, however often the game is entered.
        m_Chat.GiveTapBack();
    });
}

// The line is loaded as the box starts its hop of 0.5 s, and the narration opens at 1.5, when the
// box has landed.
void Level5::BoxAppear() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] {
        ++chatNumber;
        RefreshChatInfo();
        if (RectTransform* box = closedBox.Get())
            Owned(TweenJump(*box, {180, -255, 0}, 100, 1, 0.5), this);
    });
    seq.InsertCallback(1.5, [this] { ActiveSystemAside(); });
}

void Level5::BearLeave() {
    RectTransform* b = bear.Get();
    if (b) {
        Sequence walk = OwnedSequence(this);
        walk.Append(TweenMoveX(*b, 250, 0.5));
        walk.AppendInterval(1);
        walk.Append(TweenMoveX(*b, 320, 0.5));
        walk.AppendInterval(1);
        walk.Append(TweenMoveX(*b, 600, 0.5).SetEase(Ease::InBack));
    }
    // Equals the length of the walk: three moves of 0.5 s and two pauses of 1 s make 3.5 s. It is
    // a call of its own, so the chat goes on even without a bear.
    DelayCall(this, 3.5, [this] { ClickTrigger(); });
}

void Level5::UseSword() {
    if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", true);
    Sequence seq = OwnedSequence(this);
    // The swing lasts until 1, the light of the blade fills in by 1.2 and fades until 2.2. The box
    // opens after that, with the bubble cleared to make way for the narration.
    seq.InsertCallback(1, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", false);
        FillFromEmpty(this, knifeLight.Get(), 0.2);
    });
    seq.InsertCallback(1.2, [this] { FadeTo(this, knifeLight.Get(), 0, kFade); });
    seq.InsertCallback(2.2, [this] {
        m_Chat.ClearBubble(0.1, true);
        SetShown(openedBox.Get(), true);
        SetShown(closedBox.Get(), false);
        ++chatNumber;
        ActiveSystemAside();
    });
}

void Level5::Run() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] { m_Chat.ClearBubble(0.1); });
    seq.InsertCallback(2.1, [this] {
        if (RectTransform* hero = role.Get()) hero->SetLocalEulerAngles({0, 180, 0});
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (Text* t = systemText.Get()) {
            t->SetText(chatTxt);
            FadeTo(this, t, 1, 0.5);
        }
    });
    seq.InsertCallback(5.1, [this] { FadeTo(this, systemText.Get(), 0, 0.5); });
    seq.InsertCallback(5.6, [this] { SetShown(bearEyesOpened.Get(), true); });
    // Starting at 5.6, the shared part has the mask black by 9.1 and its text fully in by 11.3.
    // The steps from 12.3 on rely on both, so a change to its timing moves them too.
    BearInTheDark(seq, 5.6);
    seq.InsertCallback(12.3, [this] { FadeTo(this, midText.Get(), 0, kFade); });
    seq.InsertCallback(13.3, [this] {
        ++chatNumber;
        if (RefreshChatInfo()) TypeOut(midText.Get(), 2, true);
    });
    // The typing that began at 13.3 ends here. The mask is still black, which hides the change of
    // room and the hero being turned back from the half turn made at 2.1.
    seq.InsertCallback(15.3, [this] {
        SetShown(bg3.Get(), true);
        SetShown(bg4.Get(), false);
        if (RectTransform* hero = role.Get()) {
            hero->SetAnchoredPosition({0, 0});
            hero->SetLocalEulerAngles({0, 0, 0});
        }
        FadeTo(this, midText.Get(), 0, kFade, Ease::Linear);
        FadeTo(this, blackMask.Get(), 0, kFade, Ease::Linear);
    });
    seq.InsertCallback(16.3, [this] {
        // Set to a fixed line instead of counted on, so the town's part starts at the same place
        // however many lines the chase has used.
        chatNumber = kBackInTown;
        RefreshChatInfo();
        ActiveSystemAside();
    });
}

// The bear in the dark, from `at`: its shadow slides over the wall, its eyes glow, the screen
// goes black and a paw print strikes; then the next line on the black mask.
void Level5::BearInTheDark(Sequence& seq, double at) {
    // Adds steps to the caller's sequence instead of starting one, so both halves share one clock.
    // It ends with the mask black and a line on it; the caller has to clear the mask, as Run does,
    // or end the level, as Lurk does.
    seq.InsertCallback(at, [this] {
        FadeTo(this, trick.Get(), 1, 0.5, Ease::Linear);
        if (Image* t = trick.Get()) MoveXTo(this, &t->Transform(), -170, 0.5, Ease::Linear);
    });
    // This slow slide lasts from 0.5 to 2.5 after the start, so the three moves of the shadow, to
    // -170, -280 and -590, follow one another without overlapping.
    seq.InsertCallback(at + 0.5, [this] {
        if (Image* t = trick.Get()) MoveXTo(this, &t->Transform(), -280, 2, Ease::Linear);
    });
    seq.InsertCallback(at + 1.2, [this] {
        for (const Ref<RectTransform>& eye : eyesLight)
            ScaleTo(this, eye.Get(), 1, 0.4, Ease::OutBounce);
    });
    seq.InsertCallback(at + 1.6, [this] {
        for (const Ref<RectTransform>& eye : eyesLight) ScaleTo(this, eye.Get(), 0, 0.2);
    });
    seq.InsertCallback(at + 2.5, [this] {
        if (Image* t = trick.Get()) {
            MoveXTo(this, &t->Transform(), -590, 0.5, Ease::Linear);
            FadeTo(this, t, 0, 0.5, Ease::Linear);
        }
    });
    seq.InsertCallback(at + 3, [this] { FadeTo(this, blackMask.Get(), 1, 0.5, Ease::Linear); });
    seq.InsertCallback(at + 3.5, [this] { FillFromEmpty(this, pawPrint.Get(), 0.2); });
    seq.InsertCallback(at + 3.7, [this] { FadeTo(this, pawPrint.Get(), 0, kFade, Ease::Linear); });
    seq.InsertCallback(at + 4.7, [this] {
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (Text* t = midText.Get()) {
            t->SetText(chatTxt);
            FadeTo(this, t, 1, kFade);
        }
    });
}

void Level5::MoveToNextBG() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] {
        m_Chat.ClearBubble(0.1, true);
        MoveXTo(this, role.Get(), FittedX(550), 2);
    });
    // The hero has just finished a walk of 2 s to the right edge. Both rooms then slide left for
    // one second at the same pace, so the new one follows the old one in.
    seq.InsertCallback(3, [this] {
        // The next room comes in from just beside the screen, at every shape.
        if (RectTransform* next = bg6.Get()) next->SetAnchoredPosition({FittedX(750), 0});
        SetShown(bg6.Get(), true);
        MoveXTo(this, RectOf(bg4.Get()), FittedX(-750), 1, Ease::Linear);
        MoveXTo(this, bg6.Get(), 0, 1, Ease::Linear);
    });
    seq.InsertCallback(4, [this] {
        RectTransform* hero = role.Get();
        if (!hero || !bg6) return;
        // The position is set after the change of parent, because an anchored position counts
        // within the parent. The hero then enters from the left, and the walk ends at 5, when the
        // next line comes.
        hero->SetParent(bg6.Get(), true);
        hero->SetSiblingIndex(3);
        hero->SetAnchoredPosition({-500, -200});
        MoveXTo(this, hero, -250, 1);
    });
    seq.InsertCallback(5, [this] { ClickTrigger(); });
}

void Level5::BackToCity() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] { CloudAppear(); });
    // The clouds have closed by now and part from 3 to 4, so the room and the hero's expression
    // change unseen. The bubble goes without a shrink, or it would still be visible in the new
    // room; the next one comes at 4.
    seq.InsertCallback(2, [this] {
        SetShown(normalExpression.Get(), false);
        SetShown(angryExpression.Get(), true);
        if (RectTransform* hero = role.Get()) hero->SetAnchoredPosition({0, 0});
        SetShown(bg3.Get(), true);
        SetShown(bg5.Get(), false);
        m_Chat.ClearBubble(0, true);
    });
    seq.InsertCallback(4, [this] { ClickTrigger(); });
}

// Moves on one line and leaves it to the portrait dialogue to show. No listener is added to that
// dialogue here, so an id on the line starts no operation through this function.
void Level5::LoadQuittingLine() {
    ++chatNumber;
    RefreshChatInfo();
    if (SetPaintingChat* chat = LoadPrefab(setPainting, "SetPaintingChat")) {
        chat->m_LevelName = m_LevelName;
        chat->Init();
    }
}

// The end of every quitting: from `at` the screen goes dark, a sweat drop, Ned's pillow lands;
// then `end`.
void Level5::CaughtByNed(double at, const std::function<void()>& end) {
    // A sequence of its own beside the caller's; both start in the same call, so `at` is on the
    // caller's clock. The screen is dark one second after `at`, the blow comes at 1.2 and `end`
    // runs at 2.2.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(at, [this] { FadeTo(this, blackMask.Get(), 1, kFade); });
    seq.InsertCallback(at + 1, [this] { FillFromEmpty(this, dropEffect.Get(), 0.2); });
    seq.InsertCallback(at + 1.2, [this] {
        Play(SoundName::effect_pa);
        if (RectTransform* pow = collisionEffect.Get()) {
            SetShown(pow, true);
            ScaleTo(this, pow, 1, 0.2);
        }
    });
    seq.InsertCallback(at + 2.2, end);
}

void Level5::QuitGame(bool second) {
    m_Chat.Disarm();
    // What the game showed goes with it.
    m_Chat.ClearBubble(0);
    Sequence seq = OwnedSequence(this);
    if (!second) {
        SetShown(role.Get(), false);
        SetShown(bg4.Get(), false);
        SetShown(bg2.Get(), true);
        // The centre narration, when "Jimmy" opened it, fades away without moving any
        // dialogue on: the line that follows is the level's own.
        seq.InsertCallback(2, [this] {
            if (CenterAside* aside = centerAside.Get()) aside->HideAside(false);
        });
        // The centre narration began to hide a second ago, so the portrait line does not compete
        // with it. The screen darkens from 4, and the failure comes at 6.2.
        seq.InsertCallback(3, [this] {
            if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
            LoadQuittingLine();
        });
        CaughtByNed(4, [this] { Failed(0, 0, 0); });
        return;
    }
    // The mask takes taps from the start, at whatever alpha it has, so the player cannot act on
    // the scene while the game closes.
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
    seq.InsertCallback(2, [this] { FadeTo(this, systemText.Get(), 0, kFade); });
    // The room behind is shown before the cave starts to slide, so there is something to see as
    // the cave moves off. The slide ends at 5, when the quitting line comes, and the failure
    // follows at 9.2.
    seq.InsertCallback(3, [this] {
        SetShown(bg2.Get(), true);
        SetShown(role.Get(), false);
        MoveXTo(this, RectOf(bg4.Get()), FittedX(750), 2, Ease::Linear);
    });
    seq.InsertCallback(5, [this] { LoadQuittingLine(); });
    CaughtByNed(7, [this] { Failed(0, 0, 0); });
}

void Level5::UninstallGame() {
    m_Chat.Disarm();
    m_Chat.ClearBubble(0);
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        FadeTo(this, blackMask.Get(), 1, kFade);
        FadeTo(this, systemText.Get(), 0, kFade);
    });
    // The mask has just become black, and the farewell is typed on it for two seconds. The scene
    // behind is changed at 5, before the mask starts to clear.
    seq.InsertCallback(3, [this] {
        ++chatNumber;
        if (RefreshChatInfo()) TypeOut(midText.Get(), 2, true);
    });
    seq.InsertCallback(5, [this] {
        SetShown(bg2.Get(), true);
        SetShown(bg4.Get(), false);
        SetShown(role.Get(), false);
        FadeTo(this, midText.Get(), 0, kFade, Ease::Linear);
        FadeTo(this, blackMask.Get(), 0, kFade, Ease::Linear);
    });
    seq.InsertCallback(6, [this] {
        LoadQuittingLine();
        // Unlike in QuitGame, the portrait dialogue's tap is switched off, so a tap on it cannot
        // move the line on before the screen darkens at 8.
        if (SetPaintingChat* chat = setPainting.Get())
            if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
    });
    CaughtByNed(8, [this] {
        // The failure waits for GetAchieve's callback, by which time the level may be gone; hence
        // the Ref in place of this.
        Ref<Level5> self = this;
        GetAchieve(1, [self] {
            if (Level5* l = self.Get()) l->Failed(0, 0, 0);
        });
    });
}

void Level5::Win() {
    m_Chat.Disarm();
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] { FadeTo(this, blackMask.Get(), 1, kFade); });
    // The screen is fully black by now, and the ending starts together with the two texts that
    // slide in over it.
    seq.InsertCallback(3, [this] {
        RunChatEnding(*this, "Success");
        SetShown(text1.Get(), true);
        SetShown(text2.Get(), true);
        MoveXTo(this, text1.Get(), 90, 0.7, Ease::OutBack);
        MoveXTo(this, text2.Get(), -135, 0.7, Ease::OutBack);
    });
}

// --- the operation ids of choices ---

void Level5::Choose(const std::string& id) {
    // A choice's timeline runs with the bubble chat's tap area off; it hands the tap back.
    m_Chat.Disarm();
    if (id == "EnterCave") {
        EnterCave();
    } else if (id == "TP") {
        Teleport();
    } else if (id == "Jimmy") {
        Jimmy();
    } else if (id == "Drink") {
        SetShown(roleDrink.Get(), true);
        SetShown(body.Get(), false);
        // A step moves on by one line, so one is taken off first: with chatNumber at 40 it drops
        // to 39, and the step shows 40. EnterCave does the same before it steps the narration.
        --chatNumber;
        ClickTrigger();
    } else if (id == "Lurk") {
        Lurk();
    } else if (id == "BoxDisappear") {
        FadeTo(this, openedBox.Get(), 0, 0.5, Ease::Linear);
        FadeTo(this, boxLight.Get(), 0, 0.5, Ease::Linear);
        ClickTrigger();
    } else if (id == "Yes") {
        DelayCall(this, 0, [this] {
            ++chatNumber;
            RefreshChatInfo();
            ActiveSystemAside();
        });
    } else if (id == "No") {
        SayNo();
    } else if (id == "KillThePlanner") {
        KillThePlanner();
    } else if (id == "StepIntoTheTrap") {
        StepIntoTheTrap();
    } else if (id == "AttackBear") {
        AttackBear();
    } else {
        m_Chat.UnknownOperation(id);
    }
}

// The hero walks off the screen and comes in from beside it at every shape.
void Level5::EnterCave() {
    MoveXTo(this, role.Get(), FittedX(500), 1, Ease::Linear);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] { CloudAppear(); });
    // The hero has left the screen by 1 and the clouds have closed by 2. The hero is put beside
    // the left edge behind them and walks in from 3, as they part.
    seq.InsertCallback(2, [this] {
        SetShown(bg4.Get(), true);
        SetShown(bg3.Get(), false);
        // Behind the closed clouds: the town's last bubble stays in the town.
        m_Chat.ClearBubble(0, true);
        if (RectTransform* hero = role.Get()) hero->SetAnchoredPosition({FittedX(-550), -150});
        --chatNumber;
    });
    seq.InsertCallback(3, [this] { MoveXTo(this, role.Get(), -250, 0.5); });
    seq.InsertCallback(3.5, [this] {
        // As a tap on the system aside, which then steps on: its last listener may still be
        // the choice panel of the town's question.
        if (Image* area = systemAside.Get())
            if (auto* button = area->GetComponent<Button>()) {
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([this] { ClickSyetemAside(); });
            }
        ClickSyetemAside();
    });
}

void Level5::Teleport() {
    if (Image* mask = blackMask.Get()) {
        // White with alpha 0, so the fade that follows is a white flash and starts from nothing.
        mask->SetColor({1, 1, 1, 0});
        FadeTo(this, mask, 1, kFade);
    }
    Sequence seq = OwnedSequence(this);
    // The flash covers the scene completely at this point, which hides the change of room and the
    // hero's new place.
    seq.InsertCallback(1, [this] {
        SetShown(bg5.Get(), true);
        SetShown(bg4.Get(), false);
        m_Chat.ClearBubble(0, true);
        if (RectTransform* hero = role.Get()) hero->SetAnchoredPosition({-250, 0});
        FadeTo(this, blackMask.Get(), 0, kFade);
    });
    seq.InsertCallback(2, [this] { ClickTrigger(); });
}

void Level5::Jimmy() {
    Play(SoundName::effect_sword);
    SetShown(roleWithKnife.Get(), true);
    SetShown(body.Get(), false);
    if (RefreshChatInfo()) Say();
    // The spoken line gets two seconds before the centre narration opens. Its lines with an id
    // come to AfterChat without a channel, and QuitGame hides this narration if it was opened.
    DelayCall(this, 2, [this] { OpenCenterAside(*this, centerAside, false, &Level5::AfterChat); });
}

void Level5::Lurk() {
    MoveXTo(this, role.Get(), -90, 0.5);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] {
        if (!RefreshChatInfo()) return;
        // Say puts the whole line in the label, and TypeOut empties it again and types it out
        // while the bubble grows. Without a bubble nothing is typed.
        if (Say(0.1)) TypeOut(m_Chat.TextOf(0, roleID), 1, false);
        SetShown(bearEyesOpened.Get(), true);
    });
    BearInTheDark(seq, 1.4);
    seq.InsertCallback(6.1, [this] { Failed(0, 0, 3); });
}

void Level5::SayNo() {
    // Counts the refusals: the first call sees 0 and repeats the question, and a later one sees 1
    // or more and jumps to the fixed line kSecondNo.
    if (number++ == 0) {
        // The first "No" only asks again; a second one would be wrong.
        RefreshChatInfo();
        ChoiceRows::SetHintMark(kNoRow, "0");
        DelayCall(this, 0, [this] { ActiveSystemAside(); });
        return;
    }
    chatNumber = kSecondNo;
    RefreshChatInfo();
    ActiveSystemAside();
}

void Level5::KillThePlanner() {
    m_Chat.ClearBubble(0.1);
    if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", true);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.5, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", false);
        FillFromEmpty(this, knifeLight2.Get(), 0.2);
        if (Image* p = planner.Get())
            Owned(TweenShakePosition(p->Transform(), 0.2, 100, 50, 90, true), this);
    });
    seq.InsertCallback(1.7, [this] { FadeTo(this, knifeLight2.Get(), 0, 0.2); });
    seq.InsertCallback(1.9, [this] {
        if (RefreshChatInfo()) Say();
    });
    // The line spoken at 1.9 has had two seconds to be read. The planner and the bars fade first,
    // and MM changes to the standing picture a second later, once they are gone.
    seq.InsertCallback(3.9, [this] {
        FadeTo(this, jail2.Get(), 0, kFade);
        FadeTo(this, planner.Get(), 0, kFade, Ease::Linear);
        FadeTo(this, plannerBrand.Get(), 0, kFade, Ease::Linear);
        ScaleTo(this, m_Chat.currentChat.Get(), 0, 0.5);
    });
    seq.InsertCallback(4.9, [this] {
        FadeTo(this, MM.Get(), 0, kFade, Ease::Linear);
        FadeTo(this, MMStand.Get(), 1, kFade, Ease::Linear);
        FadeTo(this, MMExpression.Get(), 1, kFade, Ease::Linear);
    });
    seq.InsertCallback(5.9, [this] { ClickTrigger(); });
}

void Level5::StepIntoTheTrap() {
    m_Chat.ClearBubble(0.1);
    MoveXTo(this, role.Get(), 0, 1, Ease::Linear);
    Sequence seq = OwnedSequence(this);
    // The bars fall for 0.1 s and land at 1.0, exactly when the hero reaches x 0 and the sound
    // plays. A change to the walk's length has to move this step and the sound as well.
    seq.InsertCallback(0.9, [this] {
        for (RectTransform* bars : {cage.Get(), jail.Get()})
            if (bars) Owned(TweenMoveY(*bars, -175, 0.1).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(1.0, [] { Play(SoundName::effect_dong); });
    seq.InsertCallback(2.0, [this] {
        if (RefreshChatInfo()) Say(0.1);
    });
    // The line shown at 2.0 stays readable for two seconds, and the failure waits until the screen
    // is black.
    seq.InsertCallback(4, [this] { FadeTo(this, blackMask.Get(), 1, kFade); });
    seq.InsertCallback(5, [this] { Failed(0, 0, 1); });
}

void Level5::AttackBear() {
    // From now on the panel arms no choice hint.
    if (ChoiceBG* panel = choiceBG.Get()) panel->isChoice = false;
    RefreshChatInfo();
    if (Text* t = systemText.Get()) {
        t->SetText(chatTxt);
        FadeTo(this, t, 1, 0.5);
    }
    // Two lines show at once: the first is already copied into the narration's label, so the next
    // can be loaded into the shared fields and said in a bubble.
    ++chatNumber;
    RefreshChatInfo();
    Say(0.1);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.1, [this] {
        SetShown(body.Get(), false);
        SetShown(roleWithKnife.Get(), true);
        SetShown(bearEyesOpened.Get(), true);
        Play(SoundName::effect_sword);
    });
    // The counterblow clears both texts in the same step as it lands, since the bubble would
    // otherwise hang over the fallen hero.
    seq.InsertCallback(1.1, [this] {
        FadeTo(this, systemText.Get(), 0, 0.5);
        ScaleTo(this, m_Chat.currentChat.Get(), 0, 0.1);
        Play(SoundName::effect_behit);
        FillFromEmpty(this, pawPrint2.Get(), 0.2);
        SetShown(shoutExpression.Get(), true);
        SetShown(normalExpression.Get(), false);
    });
    seq.InsertCallback(1.3, [this] { FadeTo(this, pawPrint2.Get(), 0, kFade, Ease::Linear); });
    seq.InsertCallback(2.3, [this] {
        SetShown(role.Get(), false);
        SetShown(roleDown.Get(), true);
        // The ghost grows to 0.8 and stays until the Dissipation operation enlarges it to 1.1
        // while fading it out. The narration opens at 3.3, when this growth ends.
        if (Image* ghost = soul.Get()) ScaleTo(this, &ghost->Transform(), 0.8f, kFade);
    });
    seq.InsertCallback(3.3, [this] {
        ++chatNumber;
        ActiveSystemAside();
    });
}

}  // namespace tessaly
