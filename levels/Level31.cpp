#include "levels/Level31.h"

#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level31::Describe(TypeBuilder<Level31>& t) {
    t.Field("blackMask", &Level31::blackMask);
    t.Method("Init", &Level31::Init)
        .Method("AfterChat", &Level31::AfterChat)
        .Method("AfterChoice", &Level31::AfterChoice);
}

void Level31::Init() {
    LevelBase::Init();
    StartPortraitDialogue(*this, setPainting, &Level31::AfterChat, &Level31::AfterChoice);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level31::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCentreNarration();
    } else if (id == "Aside2") {
        // The bottom narration goes back to the dialogue through its own "HideAside".
        OpenBottomAside(*this, bottomAside);
    } else if (id == "Cut") {
        Cut();
    } else if (id == "RoleShake") {
        RoleShake();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level31::AfterChoice(std::string) {
    // No choice of this level acts in the level: the dialogue goes on at the goto line.
}

void Level31::OpenCentreNarration() {
    ++chatNumber;
    if (chatNumber == kSirenLine) {
        // A delayed call of the level's: a level closed within the second never starts the
        // alarm, and the level's close stops the loop once it rings.
        DelayCall(this, kSirenDelay,
                  [] { SoundManager::Instance()->PlayEffect(SoundName::effect_siren, true); });
    }
    // Subscribed once, however often it opens: its lines never run twice.
    OpenCenterAside(*this, centerAside, true, &Level31::AfterChat, false);
}

void Level31::Cut() {
    SetPaintingChat* dialogue = setPainting.Get();
    if (Image* mask = blackMask.Get()) {
        ChangePortraitScene(*this, dialogue, *mask, {});
    } else {
        ShowNextLine(dialogue, false);
    }
}

void Level31::RoleShake() {
    SetPaintingChat* dialogue = setPainting.Get();
    ShowNextLine(dialogue);
    if (!RefreshChatInfo()) return;
    KeelOver(*this, PortraitOfLine(dialogue, *this), {});
}

}  // namespace tessaly
