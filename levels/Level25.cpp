/*
 * Plays a level in two halves, a phone chat and then a portrait dialogue, with a fade through
 * black between them. Init gives ChangeBG to the phone chat as its handler; ChangeBG swaps the
 * backgrounds while the screen is black and opens the dialogue once it clears, with AfterChat as
 * that dialogue's handler.
 */
#include "levels/Level25.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level25::Describe(TypeBuilder<Level25>& t) {
    t.Field("blackMask", &Level25::blackMask).Field("bg1", &Level25::bg1).Field("bg2", &Level25::bg2);
    t.Method("Init", &Level25::Init)
        .Method("ChangeBG", &Level25::ChangeBG)
        .Method("AfterChat", &Level25::AfterChat);
}

void Level25::Init() {
    LevelBase::Init();
    OpenPhoneChat(*this, phone, {.title = "Role5", .first = PhoneFirstStep::Reply},
                  &Level25::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level25::ChangeBG() {
    // A second operation line reaching the phone's handler would build the garden's dialogue
    // and its subscription twice: the change runs once.
    if (changing) return;
    // Set before the fade starts, so a call during the read time is turned away too; nothing here
    // clears it.
    changing = true;
    // The steps run later, so each asks the Ref again and does nothing when the level is gone.
    Ref<Level25> self = this;
    auto swap = [self] {
        Level25* level = self.Get();
        if (!level) return;
        ShowInstead(level->bg1, level->bg2);
        if (Phone* p = level->phone.Get()) p->Close();
    };
    auto startDialogue = [self] {
        Level25* level = self.Get();
        if (!level) return;
        ++chatNumber;
        // The level has no AfterChoice: no choice of its dialogue acts in the level.
        OpenPortraitDialogue(*level, level->setPainting, &Level25::AfterChat);
    };
    FadeOrAtOnce(*this, blackMask.Get(),
                 {.waitBefore = kReadTime, .onBlack = swap, .onClear = startDialogue});
}

void Level25::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    // The operation id is read only after a refresh that succeeded; otherwise the line is left
    // alone.
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true, &Level25::AfterChat);
    } else if (id == "AddChatNumber8") {
        // The jump comes first, then the dialogue goes on: from 20 the number becomes 28.
        chatNumber += 8;
        ShowNextLine(dialogue);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

}  // namespace tessaly
