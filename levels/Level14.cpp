/*
 * Takes the level from the bedroom opening through a black screen to the portrait dialogue, then
 * acts on the operation of each dialogue row. AfterChat serves both the dialogue and the centre
 * narration, with chatNumber as their common position. The choice only clears isBig, which matters
 * later, when the "Judge" row picks its branch.
 */
#include "levels/Level14.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

constexpr double kBlackHold = 2.0;
constexpr double kTapBack = 0.1;
constexpr double kSmallShows = 1.0;

}  // namespace

void Level14::Describe(TypeBuilder<Level14>& t) {
    t.Field("blackMask", &Level14::blackMask)
        .Field("bg1", &Level14::bg1)
        .Field("openingBG", &Level14::openingBG);
    t.Method("Init", &Level14::Init)
        .Method("ChangeBG", &Level14::ChangeBG)
        .Method("AfterChat", &Level14::AfterChat)
        .Method("AfterChoice", &Level14::AfterChoice);
}

void Level14::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level14::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level14::ChangeBG() {
    Ref<Level14> self = this;
    LeaveOpening(
        *this, blackMask.Get(), dormitory.Get(),
        [self] {
            // The level is looked up again through the Ref because this runs after the fade, when
            // it may be gone.
            if (Level14* level = self.Get())
                OpenPortraitDialogue(*level, level->setPainting, &Level14::AfterChat,
                                     &Level14::AfterChoice);
        },
        kBlackHold, openingBG.Get());
}

void Level14::AfterChat() {
    SetPaintingChat* chat = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // Reported before RunChatEnding, since a handled ending leaves the function on the next line.
    if (id == OperationIds::kSuccess) GAManager::Instance()->PassLevel(kPassedLevels);
    if (RunChatEnding(*this, id)) return;
    if (id == OperationIds::kAside1) {
        // Subscribed once, however often the narration opens: each of its lines acts once.
        OpenCenterAside(*this, centerAside, true, &Level14::AfterChat);
    } else if (id == "Judge") {
        // With the big pumpkin a "Judge" row at 120 leads to 121; with the small one it leads to
        // 4000, whatever the row.
        chatNumber = isBig ? chatNumber + 1 : kSmallJudgeLine;
        OpenCenterAside(*this, centerAside, true, &Level14::AfterChat, false);
    } else if (id == "AddChatNumber5") {
        SkipLines(5);
    } else if (id == "AddChatNumber1") {
        SkipLines(1);
    } else if (id == OperationIds::kCut) {
        if (chat) chat->Cut();
    }
}

// AfterChat has held the portrait's tap, so it must be given back here or the dialogue would stop.
// From row 30, a skip of 5 leaves chatNumber at 35 and the next tap shows 36.
void Level14::SkipLines(int n) {
    chatNumber += n;
    Ref<SetPaintingChat> chat = setPainting;
    DelayCall(this, kTapBack, [chat] {
        if (SetPaintingChat* c = chat.Get())
            if (Image* tap = c->clickTrigger.Get()) tap->SetRaycastTarget(true);
    });
}

void Level14::AfterChoice(std::string choiceOperationID) {
    // Other choices need no handling, as isBig starts true.
    if (choiceOperationID != "Small") return;
    isBig = false;
    // The choice's goto line shows with the line before it recorded, as a plain choice does.
    --chatNumber;
    Ref<SetPaintingChat> chat = setPainting;
    DelayCall(this, kSmallShows, [chat] {
        if (SetPaintingChat* c = chat.Get()) c->ClickTrigger(true, nullptr);
    });
}

}  // namespace tessaly
