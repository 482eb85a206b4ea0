#include "levels/Level22.h"

#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kHideTime = 1.0;
constexpr double kLeaveAway = 1.0;  // Gus is out of the kitchen this long
constexpr const char* kGus = "Role3(Clone)";

}  // namespace

void Level22::Describe(TypeBuilder<Level22>& t) {
    t.Field("blackMask", &Level22::blackMask);
    t.Method("Init", &Level22::Init)
        .Method("ChangeBG", &Level22::ChangeBG)
        .Method("AfterChat", &Level22::AfterChat)
        .Method("AfterChoice", &Level22::AfterChoice)
        .Method("Role3Down", &Level22::Role3Down);
}

void Level22::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level22::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level22::ChangeBG() {
    Ref<Level22> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level22* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level22::AfterChat,
                                 &Level22::AfterChoice);
    });
}

void Level22::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    // Each narration keeps one subscription for the level's life, whichever id opened it
    // first: a panel reopened ("...Again") never runs its lines twice, nor stalls unsubscribed.
    if (id == "Aside1" || id == "Aside1Again") {
        OpenCenterAside(*this, centerAside, true, &Level22::AfterChat);
    } else if (id == "Aside2" || id == "Aside2Again") {
        OpenBottomAside(*this, bottomAside, &Level22::AfterChat);
    } else if (id == "AddChatNumber3") {
        // The three lines after this one are another road's: the panel opens on the fourth.
        chatNumber += 3;
        OpenBottomAside(*this, bottomAside, &Level22::AfterChat);
    } else if (id == "Hide") {
        HideBottomNarration();
    } else if (id == "Role3Down") {
        Role3Down();
    } else if (id == "Role3DownAndAside1") {
        KnockDown(kDownAsideFree);
        Ref<Level22> self = this;
        DelayCall(this, kDownAsideAt, [self] {
            Level22* level = self.Get();
            if (!level) return;
            // The line under the narration is not tapped on: the narration goes on from it.
            HoldPortraitTap(level->setPainting.Get());
            OpenCenterAside(*level, level->centerAside, true, &Level22::AfterChat);
        });
    } else if (id == "Role3Leave") {
        Role3Leave();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level22::AfterChoice(std::string) {
    // No choice of this level acts in the level: the dialogue goes on at the goto line.
}

void Level22::Role3Down() { KnockDown(kDownHold); }

void Level22::KnockDown(double holdTaps) {
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
    SetPaintingChat* dialogue = setPainting.Get();
    ShowNextLine(dialogue);
    KeelOver(*this, FindPortrait(dialogue, PortraitSide::kLeft, kGus),
             {.strength = 3, .vibrato = 10, .angle = -60, .addTurn = true,
              .turnEase = Ease::InCubic});
    Ref<Image> mask = blackMask;
    DelayCall(this, holdTaps, [mask] {
        if (Image* m = mask.Get()) m->SetRaycastTarget(false);
    });
}

void Level22::HideBottomNarration() {
    BottomAside* panel = bottomAside.Get();
    if (panel) {
        if (Image* tap = panel->clickAside.Get()) tap->SetRaycastTarget(false);
        if (Image* box = panel->bottomAside.Get()) Owned(TweenFade(*box, 0, kHideTime), this);
        if (Text* text = panel->asideText.Get()) Owned(TweenFade(*text, 0, kHideTime), this);
    }
    Ref<BottomAside> panelRef = panel;
    Ref<SetPaintingChat> dialogue = setPainting;
    DelayCall(this, kHideTime, [panelRef, dialogue] {
        SetShown(panelRef.Get(), false);
        ShowNextLine(dialogue.Get());
    });
}

void Level22::Role3Leave() {
    SetPaintingChat* dialogue = setPainting.Get();
    if (dialogue) dialogue->HideExpressionAndMark(true);
    Ref<SetPaintingChat> dialogueRef = dialogue;
    // Out to the left edge and, a second later, back in his place.
    PortraitLeave(*this, FindPortrait(dialogue, PortraitSide::kLeft, kGus),
                  {.hide = false,
                   .comeBackAfter = kLeaveAway,
                   .then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
}

}  // namespace tessaly
