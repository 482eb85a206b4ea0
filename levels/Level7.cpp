/*
 * Runs a level whose story is driven by operation ids: AfterChat reads the current chat line's
 * chatOperationID and starts the matching step. The portrait dialogue, the centre aside and the
 * phone chat are all handed that same method as their callback, and they share one line counter,
 * chatNumber, so a step that moves it changes what is shown next. MidAside and NewsPaper both
 * build on BlackLine and append their own timing; DisableSendMsg and NewsPaper end in Failed.
 */
#include "levels/Level7.h"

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

constexpr double kFadeTime = 1.0;
constexpr double kPaperTime = 0.5;
constexpr float kMutedFailDelay = 2;
constexpr float kPaperFailDelay = 3;

}  // namespace

// The strings are the names these members are registered under, so renaming a member does not
// rename its entry. setPainting, centerAside and phone are not registered; their Refs are handed
// to the helpers that start the dialogue, the aside and the phone.
void Level7::Describe(TypeBuilder<Level7>& t) {
    t.Field("blackMask", &Level7::blackMask)
        .Field("midText", &Level7::midText)
        .Field("newsPaper", &Level7::newsPaper);
    t.Method("Init", &Level7::Init)
        .Method("AfterChat", &Level7::AfterChat)
        .Method("AfterChoice", &Level7::AfterChoice)
        .Method("RoleLeave", &Level7::RoleLeave);
}

void Level7::Init() {
    LevelBase::Init();
    StartPortraitDialogue(*this, setPainting, &Level7::AfterChat, &Level7::AfterChoice);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

// The portrait tap is held before the operation is known, so a tap cannot move the dialogue on
// while a step plays.
void Level7::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    // A reference, not a copy: it follows chatOperationID, so do not rely on it after a branch has
    // refreshed the chat info.
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true, &Level7::AfterChat);
    } else if (id == "DisableSendMsg") {
        DisableSendMsg();
    } else if (id == "Role1Leave") {
        RoleLeave("Role1(Clone)");
    } else if (id == "Role3Leave") {
        RoleLeave("Role3(Clone)");
    } else if (id == "MidAside") {
        MidAside();
    } else if (id == "NewsPaper") {
        NewsPaper();
    } else if (id == "Cut") {
        if (dialogue) dialogue->Cut();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level7::AfterChoice(std::string choiceOperationID) {
    HoldPortraitTap(setPainting.Get());
    if (choiceOperationID == "Phone") OpenPhone();
}

void Level7::RoleLeave(std::string name) {
    SetPaintingChat* dialogue = setPainting.Get();
    Ref<SetPaintingChat> dialogueRef = dialogue;
    PortraitLeave(*this, FindPortrait(dialogue, PortraitSide::kRight, name),
                  {.then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
}

void Level7::OpenPhone() {
    const DataRow& row = GameDataManager::GetData(DataFile::Choice, m_LevelName + kPhoneRow);
    // The start line is read from the third column, the number behind the 'W'. A row with fewer
    // than three columns passes an empty string instead of reading past its end.
    chatNumber = NumberAfter(row.size() > 2 ? row[2] : std::string(), 'W');
    OpenPhoneChat(*this, phone, {.title = m_LevelName + kPhoneTitle, .deskY = 0},
                  &Level7::AfterChat);
    // The portraits and the record are emptied now because the same dialogue comes back after the
    // phone, when MidAside shows its next line.
    if (SetPaintingChat* dialogue = setPainting.Get()) {
        dialogue->ClearChatRecord();
        dialogue->ClearRole();
    }
}

void Level7::DisableSendMsg() {
    ++chatNumber;
    // Loads the line just stepped to, so that chatID names the note and not the operation line.
    RefreshChatInfo();
    if (Phone* p = phone.Get()) p->PhoneNote(chatID);
    Failed(0, 0, kMutedFailDelay);
}

// Takes 1 second to reach black, then runs `after`, loads the next line and starts a 1 second text
// fade that runs beside whatever the caller appends. The caller's intervals therefore count from
// full black, not from the end of the text fade.
Sequence Level7::BlackLine(std::function<void(Level7&)> after) {
    Ref<Level7> self = this;
    Sequence seq = OwnedSequence(this);
    // Without a mask the same second is waited out, so the callers' timing stays the same.
    if (Image* mask = blackMask.Get())
        seq.Append(TweenFade(*mask, 1, kFadeTime).SetEase(Ease::Linear));
    else
        seq.AppendInterval(kFadeTime);
    seq.AppendCallback([self, after = std::move(after)] {
        Level7* level = self.Get();
        if (!level) return;
        // Runs once the mask has finished its fade, so a change made here happens behind it.
        // NewsPaper passes nullptr, hence the test.
        if (after) after(*level);
        ++chatNumber;
        if (!level->RefreshChatInfo()) return;
        if (Text* text = level->midText.Get()) {
            text->SetText(level->chatTxt);
            Owned(TweenFade(*text, 1, kFadeTime).SetEase(Ease::Linear), level);
        }
    });
    return seq;
}

void Level7::MidAside() {
    Ref<Level7> self = this;
    Sequence seq = BlackLine([](Level7& level) {
        // The phone is put away for good: the rest is told at the gate.
        if (Phone* p = level.phone.Get()) p->GetGameObject()->SetActive(false);
    });
    // Counted from the start: black at 1, text full at 2, both fading from 3 to 4, and the
    // dialogue goes on at 4. The text is fully readable for 1 second.
    seq.AppendInterval(2 * kFadeTime);
    seq.AppendCallback([self] {
        Level7* level = self.Get();
        if (!level) return;
        if (Image* mask = level->blackMask.Get()) Owned(TweenFade(*mask, 0, kFadeTime), level);
        if (Text* text = level->midText.Get()) Owned(TweenFade(*text, 0, kFadeTime), level);
    });
    seq.AppendInterval(kFadeTime);
    seq.AppendCallback([self] {
        if (Level7* level = self.Get()) ShowNextLine(level->setPainting.Get(), false);
    });
}

void Level7::NewsPaper() {
    Ref<Level7> self = this;
    Sequence seq = BlackLine(nullptr);
    // One second longer than in MidAside: the text is full from 2 to 4, gone at 5, and the paper
    // appears then.
    seq.AppendInterval(3 * kFadeTime);
    seq.AppendCallback([self] {
        if (Level7* level = self.Get())
            if (Text* text = level->midText.Get()) Owned(TweenFade(*text, 0, kFadeTime), level);
    });
    seq.AppendInterval(kFadeTime);
    seq.AppendCallback([self] {
        Level7* level = self.Get();
        if (!level) return;
        // The black mask stays opaque under the newspaper.
        if (RectTransform* paper = level->newsPaper.Get()) {
            paper->GetGameObject()->SetActive(true);
            Owned(TweenScale(*paper, 1.0f, kPaperTime).SetEase(Ease::InExpo), level);
            Owned(TweenRotate(*paper, {0, 0, kNewsPaperTurn}, kPaperTime, RotateMode::Shortest)
                      .SetEase(Ease::Linear),
                  level);
        }
        // Called as the spin starts, so kPaperFailDelay has to cover the 0.5 second spin as well
        // as the time to read the paper.
        level->Failed(0, 0, kPaperFailDelay);
    });
}

}  // namespace tessaly
