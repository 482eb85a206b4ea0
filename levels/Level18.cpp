#include "levels/Level18.h"

#include <utility>

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kTeacherLeaves = 1.0;
constexpr float kBlockedFailDelay = 3.0f;
// The note under Mia's chat once she blocked Pip.
constexpr const char* kBlockedNote = "308";

}  // namespace

void Level18::Describe(TypeBuilder<Level18>& t) {
    t.Field("blackMask", &Level18::blackMask).Field("bg2", &Level18::bg2);
    t.Method("Init", &Level18::Init)
        .Method("ChangeBG", &Level18::ChangeBG)
        .Method("AfterChat", &Level18::AfterChat)
        .Method("AfterChoice", &Level18::AfterChoice);
}

void Level18::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level18::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level18::ChangeBG() {
    Ref<Level18> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level18* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level18::AfterChat,
                                 &Level18::AfterChoice);
    });
}

void Level18::AfterChat() {
    HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true, &Level18::AfterChat);
    } else if (id == "DeleteFriend") {
        // Mia has blocked Pip: his last message is marked as not delivered, under a note.
        if (Phone* p = phone.Get()) {
            p->AddLeaveNote();
            p->PhoneNote(kBlockedNote);
        }
        Failed(0, 0, kBlockedFailDelay);
    } else if (id == "ChangeBG1") {
        SwapScene(true);
    } else if (id == "ChangeBG2") {
        SwapScene(false);
    }
}

void Level18::SwapScene(bool toHallway) {
    SetPaintingChat* chat = setPainting.Get();
    Image* mask = blackMask.Get();
    if (!mask) return;
    PortraitSceneChange change{.record = false};
    if (toHallway) {
        change.show = bg2;
        change.onBlack = [self = Ref<Level18>(this)] {
            if (Level18* level = self.Get()) level->RemoveTeacher();
        };
    } else {
        change.hide = bg2;
    }
    ChangePortraitScene(*this, chat, *mask, std::move(change));
}

void Level18::RemoveTeacher() {
    DestroyPortrait(setPainting.Get(), PortraitSide::kRight, kTeacher);
}

void Level18::AfterChoice(std::string choiceOperationID) {
    // On both calls of a choice with an id, the second without it.
    HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    if (choiceOperationID == "Phone") {
        // Made once; a second "Phone" finds it made and keeps its one subscription.
        OpenPhoneChat(*this, phone, {.title = "Role7", .deskY = 0.5f}, &Level18::AfterChat);
    } else if (choiceOperationID == "Aside1") {
        // The narration opens on the choice's goto line; the chat number stands on it.
        OpenCenterAside(*this, centerAside, true, &Level18::AfterChat, false);
        DelayCall(this, kTeacherLeaves, [self = Ref<Level18>(this)] {
            if (Level18* level = self.Get()) level->RemoveTeacher();
        });
    }
}

}  // namespace tessaly
