/*
 * Plays one level as a chain of callbacks. Init loads the opening and waits for its signal,
 * ChangeBG leaves it through black and opens the portrait dialogue, and AfterChat and AfterChoice
 * then act on the operation ids that come back. The current line is kept in the base level's
 * chatNumber and chatOperationID, so AfterChat refreshes them before it picks a branch.
 */
#include "levels/Level27.h"

#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level27::Describe(TypeBuilder<Level27>& t) {
    t.Field("blackMask", &Level27::blackMask);
    t.Method("Init", &Level27::Init)
        .Method("ChangeBG", &Level27::ChangeBG)
        .Method("AfterChat", &Level27::AfterChat)
        .Method("AfterChoice", &Level27::AfterChoice);
}

void Level27::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level27::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level27::ChangeBG() {
    Ref<Level27> self = this;
    // The lambda may run after the level is gone, so it keeps a Ref and asks it again; with no
    // level left, no dialogue opens.
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level27* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level27::AfterChat,
                                 &Level27::AfterChoice);
    });
}

void Level27::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // The level has no failure without achievement: "Failed" is not one of its ids.
    if (id != OperationIds::kFailed && RunChatEnding(*this, id)) return;
    if (id == "AddChatNumber2") {
        // The number moves first: from 10 it is 12 by the time ShowNextLine is called.
        chatNumber += 2;
        ShowNextLine(dialogue);
    } else if (id == "Aside2") {
        SoundManager::Instance()->PlayEffect(SoundName::effect_opendoor);
        // The narration's lines end in "HideAside", which it runs itself: no handler of ours.
        OpenBottomAside(*this, bottomAside);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level27::AfterChoice(std::string choiceOperationID) {
    if (choiceOperationID != OperationIds::kCut) return;
    if (SetPaintingChat* dialogue = setPainting.Get()) ChoiceCut(*this, *dialogue);
}

}  // namespace tessaly
