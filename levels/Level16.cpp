/*
 * Plays a tapped dialogue whose stepping is left to m_Chat and whose faces are left to m_Face,
 * while this class decides what each row's operation does. A tap runs ClickTrigger, and AfterChat
 * then either gives the tap back, skips rows, prepares the choice, plays the slap or ends the
 * level. isEnterTheFeeder remembers the choice, so the same operation does not offer it twice.
 */
#include "levels/Level16.h"

#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoiceRows.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kTapBack = 0.2;
constexpr double kAfterChoice = 1.0;
constexpr float kSlapResultDelay = 3.0f;
// The slap's camera shake: duration, strength, swings per second, spread.
constexpr double kShakeTime = 2.0;
constexpr float kShakeStrength = 10;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;

}  // namespace

void Level16::Describe(TypeBuilder<Level16>& t) {
    t.Field("blackMask", &Level16::blackMask)
        .Field("clickTrigger", &Level16::clickTrigger)
        .Field("girl", &Level16::girl)
        .Field("expression", &Level16::expression)
        .Field("girlSlap", &Level16::girlSlap)
        .Field("girlEyes", &Level16::girlEyes)
        .Field("normalChatBG", &Level16::normalChatBG)
        .Field("psychologicalChatBG", &Level16::psychologicalChatBG)
        .Field("normalChatText", &Level16::normalChatText)
        .Field("psychologicalChatText", &Level16::psychologicalChatText);
    t.Method("Init", &Level16::Init)
        .Method("ClickTrigger", &Level16::ClickTrigger)
        .Method("ShowExpression", &Level16::ShowExpression)
        .Method("AfterChat", &Level16::AfterChat)
        .Method("AddListener", &Level16::AddListener)
        .Method("AddChatNumber", &Level16::AddChatNumber)
        .Method("ShowChoice", &Level16::ShowChoice)
        .Method("AfterChoice", &Level16::AfterChoice);
}

void Level16::Init() {
    LevelBase::Init();
    // The rows stay edited for the whole run: every start marks the hug right again.
    ChoiceRows::SetHintMark(kHugChoice, "1");
    // m_Chat and m_Face get their scene objects and handlers before the first line is shown,
    // because ShowFirstLine already works on them.
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.SetLayers(normalChatBG, normalChatText, psychologicalChatBG, psychologicalChatText);
    m_Chat.SetSteps(*this, &Level16::ClickTrigger, &Level16::AfterChat, &Level16::ShowChoice);
    m_Face.expression = expression;
    m_Face.girlEyes = girlEyes;
    // The first line opens its bubble; its speaker and layer stay unknown and its face unread.
    if (RefreshChatInfo()) m_Chat.ShowFirstLine(false);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level16::OnClose() {
    LevelBase::OnClose();
    // The slap's shake lasts 2 s and may be cut short by closing, so it is restored here as well.
    m_Shake.Restore();
}

void Level16::ClickTrigger() {
    m_Chat.Step([this] { ShowExpression(); });
}

void Level16::ShowExpression() {
    m_Face.ShowExpression(expressionID);
}

void Level16::AfterChat() {
    m_Chat.AfterChatHead();
    if (!RefreshChatInfo()) {
        // Even without a readable row the tap is armed again; otherwise the dialogue would be
        // stuck.
        m_Chat.Arm(kTapBack);
        return;
    }
    const std::string& id = chatOperationID;
    if (id == "AddChatNumber4" || id == "AddChatNumber5" || id == "AddChatNumber7" ||
        id == "AddChatNumber8") {
        // The last character is the count: '7' - '0' gives 7. This works for one digit only, so an
        // id such as "AddChatNumber12" would need another way. ClickTrigger then shows the next
        // line without waiting for a tap.
        AddChatNumber(id.back() - '0');
        ClickTrigger();
    } else if (id == "EnterTheFeeder") {
        // The first time, the next tap opens the choice instead of a line. Once the choice has
        // been made, the row only gives the tap back.
        if (!isEnterTheFeeder) {
            chatChoiceID = kAfterHugGroup;
            m_Chat.SetTap([this] { ShowChoice(); });
        }
        m_Chat.Arm(kTapBack);
    } else if (id == "Slap") {
        // Slap steps the dialogue itself through ClickTrigger, so it is queued with a zero delay
        // and not called from inside this handler.
        Ref<Level16> self = this;
        DelayCall(this, 0, [self] {
            if (Level16* level = self.Get()) level->Slap();
        });
    } else if (id == "Success" || id == "Failed1" || id == "Failed2" || id == "Failed") {
        m_Chat.Disarm();
        RunChatEnding(*this, id);
    } else {
        m_Chat.UnknownOperation(id);
    }
}

void Level16::Slap() {
    Failed(0, 0, kSlapResultDelay);
    SoundManager::Instance()->PlayEffect(SoundName::effect_slap);
    ClickTrigger();
    // The body is made transparent and not switched off, so its object stays active while girlSlap
    // is shown in its place.
    if (Image* body = girl.Get()) body->SetColor({1, 1, 1, 0});
    SetShown(girlSlap, true);
    SetShown(girlEyes, false);
    m_Shake.Shake(this, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
}

void Level16::AddListener() {
    m_Chat.GiveTapBack();
}

void Level16::AddChatNumber(int addNumber) {
    chatNumber += addNumber;
    m_Chat.Arm(kTapBack);
}

void Level16::ShowChoice() {
    ShowChoicePanel(*this, choiceBG, &Level16::AfterChoice, &Level16::ClickTrigger,
                    &Level16::AddListener);
}

// Both the row operation and this choice use the id "EnterTheFeeder". Picking it moves the hint
// mark off the hug, which Init had set to "1", and the dialogue goes on by itself 1 s later. Any
// other choice changes nothing here.
void Level16::AfterChoice(std::string choiceOperationID) {
    if (choiceOperationID != "EnterTheFeeder") return;
    ChoiceRows::SetHintMark(kHugChoice, "0");
    isEnterTheFeeder = true;
    Ref<Level16> self = this;
    DelayCall(this, kAfterChoice, [self] {
        if (Level16* level = self.Get()) level->ClickTrigger();
    });
}

}  // namespace tessaly
