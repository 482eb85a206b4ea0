/*
 * Plays a level whose portrait dialogue drives the scenery. Init wires the flashback and the
 * opening; once the opening has left through black, the operation ids that reach AfterChat swap
 * two backgrounds, open the centre narration or lay the flashback over the dialogue. The narration
 * is given AfterChat as its handler too, so its operation lines run through the same branches as
 * the dialogue's.
 */
#include "levels/Level28.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level28::Describe(TypeBuilder<Level28>& t) {
    t.Field("blackMask", &Level28::blackMask)
        .Field("bg1", &Level28::bg1)
        .Field("bg2", &Level28::bg2)
        .Field("bg3", &Level28::bg3)
        .Field("dormitoryBG", &Level28::dormitoryBG)
        .Field("clickTrigger", &Level28::clickTrigger)
        .Field("chatBG", &Level28::chatBG)
        .Field("chatText", &Level28::chatText);
    t.Method("Init", &Level28::Init)
        .Method("ChangeBG", &Level28::ChangeBG)
        .Method("AfterChat", &Level28::AfterChat)
        .Method("AfterChoice", &Level28::AfterChoice)
        .Method("ClickTrigger", &Level28::ClickTrigger);
}

void Level28::Init() {
    LevelBase::Init();
    // The flashback works on the level's own parts, so they are handed over here, before the
    // opening is loaded and a line can call OpenFlashback.
    m_Flashback.overlay = dormitoryBG;
    m_Flashback.clickTrigger = clickTrigger;
    m_Flashback.chatBG = chatBG;
    m_Flashback.chatText = chatText;
    m_Flashback.end = OverlayEnd::HandBack;
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level28::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level28::ChangeBG() {
    Ref<Level28> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level28* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level28::AfterChat,
                                 &Level28::AfterChoice);
    });
}

void Level28::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        // Subscribed here too (once): a panel opened by the chat alone must still reach the
        // level with its operation lines.
        OpenCenterAside(*this, centerAside, true, &Level28::AfterChat);
    } else if (id == "AddChatNumber3") {
        // The jump comes before the scene change, which goes on with the dialogue: from 20 the
        // number is 23 when ChangeScene starts. "ChangeBG1" makes the same change without the
        // jump.
        chatNumber += 3;
        ChangeScene(bg1, bg2);
    } else if (id == "ChangeBG1") {
        ChangeScene(bg1, bg2);
    } else if (id == "ChangeBGToIceCream") {
        ChangeScene(bg2, bg3);
    } else if (id == "ChangeBGToDormitory") {
        OpenFlashback();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level28::AfterChoice(std::string choiceOperationID) {
    // Done for every choice, also for one whose id is not "Aside1" and which does nothing more
    // here.
    HoldPortraitTap(setPainting.Get());
    if (choiceOperationID == "Aside1")
        OpenCenterAside(*this, centerAside, true, &Level28::AfterChat, false);
}

void Level28::ClickTrigger() {
    m_Flashback.Tap(setPainting.Get());
}

void Level28::ChangeScene(Ref<GameObject> hide, Ref<GameObject> show) {
    SetPaintingChat* dialogue = setPainting.Get();
    Image* mask = blackMask.Get();
    // With no mask there is nothing to fade, so the swap and the next line happen at once;
    // ChangePortraitScene takes the mask by reference and needs a real one.
    if (!mask) {
        SetShown(hide.Get(), false);
        SetShown(show.Get(), true);
        ShowNextLine(dialogue);
        return;
    }
    ChangePortraitScene(*this, dialogue, *mask, {.hide = hide, .show = show});
}

void Level28::OpenFlashback() {
    m_Flashback.FadeIn(setPainting.Get());
}

}  // namespace tessaly
