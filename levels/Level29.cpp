/*
 * Plays a level in two chats, first on a phone and then in a portrait dialogue, with AfterChat as
 * the handler of both. ChangeBG leaves the opening and opens the phone; an operation id then leads
 * to ToMountains, which swaps the scene under black and starts the dialogue. Cut later changes the
 * scene or only clears the dialogue, judged by whether bg2 is active, so the active state of the
 * backgrounds is part of the level's progress.
 */
#include "levels/Level29.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "screens/SystemButton.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

constexpr double kReadTime = 2.0;  // Leo's last message stays this long before the fade

}  // namespace

void Level29::Describe(TypeBuilder<Level29>& t) {
    t.Field("blackMask", &Level29::blackMask)
        .Field("bg1", &Level29::bg1)
        .Field("bg2", &Level29::bg2)
        .Field("bg3", &Level29::bg3);
    t.Method("Init", &Level29::Init)
        .Method("ChangeBG", &Level29::ChangeBG)
        .Method("AfterChat", &Level29::AfterChat)
        .Method("AfterChoice", &Level29::AfterChoice);
}

void Level29::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level29::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level29::ChangeBG() {
    Ref<Level29> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level29* level = self.Get())
            OpenPhoneChat(*level, level->phone, {.title = "Role8", .first = PhoneFirstStep::Reply},
                          &Level29::AfterChat);
    });
}

void Level29::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // The milestone goes each time the success runs, before the achievement.
    if (id == OperationIds::kSuccess) GAManager::Instance()->PassLevel(kPassedLevels);
    if (RunChatEnding(*this, id, kFailedDelay)) return;
    if (id == "ChangeToMountains") {
        ToMountains();
    } else if (id == OperationIds::kCut) {
        Cut();
    } else if (id == "AddChatNumber4") {
        chatNumber += 4;
        ShowNextLine(dialogue);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level29::AfterChoice(std::string) {}

void Level29::ToMountains() {
    Ref<Level29> self = this;
    // Both steps look the level up anew, since it may be gone before the fade ends. The swap
    // happens while the screen is black; the number moves on and the dialogue opens only once it
    // is clear.
    auto swap = [self] {
        Level29* level = self.Get();
        if (!level) return;
        SetShown(level->phone.Get(), false);
        ShowInstead(level->bg1, level->bg2);
    };
    auto startDialogue = [self] {
        Level29* level = self.Get();
        if (!level) return;
        ++chatNumber;
        OpenPortraitDialogue(*level, level->setPainting, &Level29::AfterChat,
                             &Level29::AfterChoice);
    };
    FadeOrAtOnce(*this, blackMask.Get(),
                 {.waitBefore = kReadTime, .onBlack = swap, .onClear = startDialogue});
}

void Level29::Cut() {
    Image* mask = blackMask.Get();
    // On the trail the cut goes on to the summit; anywhere else it only clears the dialogue.
    const bool onTrail = bg2.Get() && bg2->ActiveSelf();
    PortraitSceneChange change{};
    // After a first cut on the trail bg2 is hidden, so a second one finds onTrail false, leaves
    // change empty and touches no background.
    if (onTrail) {
        change.hide = bg2;
        change.show = bg3;
    }
    if (!mask) {
        // Without a mask the same swap is done at once, again only on the trail.
        if (onTrail) ShowInstead(bg2, bg3);
        ShowNextLine(setPainting.Get(), false);
        return;
    }
    ChangePortraitScene(*this, setPainting.Get(), *mask, std::move(change));
}

}  // namespace tessaly
