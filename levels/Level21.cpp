/*
 * Runs a scene told in two layers of bubbles. The dormitory opening comes first, and its changBG
 * event leads through ChangeBG to the first bubble. After that ClickTrigger steps the chat, while
 * AfterChat reads chatOperationID and picks the branch to run. A branch hands control on by arming
 * the tap, by stepping the chat itself, or by opening a narration panel that comes back to
 * AfterChat. The steps share chatNumber, so a jump in the story is an addition to it.
 */
#include "levels/Level21.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kTapBack = 0.2;
constexpr float kFailedDelay = 2.0f;
// Ned's walk out for popcorn: the wait, the bubble out, the walk, the fade, the walk back.
constexpr double kLeaveWait = 1.0;
constexpr double kBubbleOut = 0.1;
constexpr double kWalk = 0.5;
constexpr double kFade = 1.0;
// The x of the walk out. The way back ends at x 0, a fixed place and not a remembered start.
constexpr float kOutX = -800;

}  // namespace

void Level21::Describe(TypeBuilder<Level21>& t) {
    t.Field("blackMask", &Level21::blackMask)
        .Field("clickTrigger", &Level21::clickTrigger)
        .Field("expression", &Level21::expression)
        .Field("girlEyes", &Level21::girlEyes)
        .Field("role1", &Level21::role1)
        .Field("normalChatBG", &Level21::normalChatBG)
        .Field("psychologicalChatBG", &Level21::psychologicalChatBG)
        .Field("normalChatText", &Level21::normalChatText)
        .Field("psychologicalChatText", &Level21::psychologicalChatText);
    t.Method("Init", &Level21::Init)
        .Method("ChangeBG", &Level21::ChangeBG)
        .Method("ClickTrigger", &Level21::ClickTrigger)
        .Method("ShowExpression", &Level21::ShowExpression)
        .Method("AfterChat", &Level21::AfterChat)
        .Method("AddListener", &Level21::AddListener)
        .Method("ShowChoice", &Level21::ShowChoice);
}

void Level21::Init() {
    LevelBase::Init();
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.SetLayers(normalChatBG, normalChatText, psychologicalChatBG, psychologicalChatText);
    m_Chat.SetSteps(*this, &Level21::ClickTrigger, &Level21::AfterChat, &Level21::ShowChoice);
    m_Face.expression = expression;
    m_Face.girlEyes = girlEyes;
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat")) {
        opening->m_LevelName = m_LevelName;
        SubscribeOnce(opening->changBG, this, &Level21::ChangeBG);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level21::ChangeBG() {
    Ref<Level21> self = this;
    // The line the opening stopped at opens the chat; its speaker and layer stay unknown.
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        Level21* level = self.Get();
        if (level && level->RefreshChatInfo()) level->m_Chat.ShowFirstLine(false);
    });
}

void Level21::ClickTrigger() {
    m_Chat.Step([this] { ShowExpression(); });
}

void Level21::ShowExpression() {
    m_Face.ShowExpression(expressionID);
}

void Level21::AfterChat() {
    m_Chat.AfterChatHead();
    // Without fresh line data there is no operation to choose, so only the tap is armed again.
    if (!RefreshChatInfo()) {
        m_Chat.Arm(kTapBack);
        return;
    }
    const std::string& id = chatOperationID;
    if (id == "Aside1") {
        m_Chat.Disarm();
        OpenCenterAside(*this, centerAside, false, &Level21::AfterChat);
    } else if (id == "Aside2") {
        if (BottomAside* panel = OpenBottomAside(*this, bottomAside, &Level21::AfterChat))
            panel->isAdd = false;
    } else if (id == "Hide") {
        // Only the panel's tap image is switched off, so that it stops catching taps; the bubble
        // chat then steps on at once instead of waiting for one.
        if (BottomAside* panel = bottomAside.Get())
            if (Image* tap = panel->clickAside.Get()) tap->SetRaycastTarget(false);
        ClickTrigger();
    } else if (id == "AddChatNumber3") {
        chatNumber += 3;
        m_Chat.Arm(kTapBack);
    } else if (id == "RoleLeave") {
        RoleLeave();
    } else if (id == "Failed") {
        // Matched before the general ending call below, because this id alone gets the 2 s delay.
        RunChatEnding(*this, id, kFailedDelay);
    } else if (!RunChatEnding(*this, id)) {
        m_Chat.UnknownOperation(id);
    }
}

void Level21::RoleLeave() {
    // The tap comes back with the line after Ned's return, never halfway through his walk.
    m_Chat.Disarm();
    // With Ned and the mask present, the bubble is cleared at 1.0 s, the walk out runs from 1.1 to
    // 1.6, the screen is black at 2.6 and clear at 3.6, and Ned is back at 4.1, when ClickTrigger
    // shows the next line.
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kLeaveWait);
    seq.AppendCallback([this] { m_Chat.ClearBubble(kBubbleOut); });
    seq.AppendInterval(kBubbleOut);
    RectTransform* ned = role1.Get();
    if (ned) seq.Append(TweenMoveX(*ned, kOutX, kWalk).SetEase(Ease::Linear));
    if (Image* mask = blackMask.Get()) {
        seq.Append(TweenFade(*mask, 1, kFade).SetEase(Ease::Linear));
        seq.Append(TweenFade(*mask, 0, kFade).SetEase(Ease::Linear));
    } else {
        // Takes the time of the two fades, 2 x 1.0 s, so Ned stays away equally long without a
        // mask.
        seq.AppendInterval(2 * kFade);
    }
    if (ned) seq.Append(TweenMoveX(*ned, 0, kWalk).SetEase(Ease::Linear));
    seq.AppendCallback([this] { ClickTrigger(); });
}

void Level21::AddListener() {
    m_Chat.GiveTapBack();
}

void Level21::ShowChoice() {
    // The nullptr stands where a level with its own choice handler passes AfterChoice. The level
    // type is written out because a bare nullptr gives the compiler no class to deduce.
    ShowChoicePanel<Level21>(*this, choiceBG, nullptr, &Level21::ClickTrigger,
                             &Level21::AddListener);
}

}  // namespace tessaly
