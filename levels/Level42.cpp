#include "levels/Level42.h"

#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level42::Describe(TypeBuilder<Level42>& t) {
    t.Field("blackMask", &Level42::blackMask)
        .Field("finalBG", &Level42::finalBG)
        .Field("clickTrigger", &Level42::clickTrigger)
        .Field("chatBG", &Level42::chatBG)
        .Field("chatText", &Level42::chatText);
    t.Method("Init", &Level42::Init)
        .Method("AfterChat", &Level42::AfterChat)
        .Method("ClickTrigger", &Level42::ClickTrigger);
}

void Level42::Init() {
    LevelBase::Init();
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.chatBG[0] = chatBG;
    m_Chat.chatText[0] = chatText;
    m_Chat.operationTap = OperationTap::Next;
    Ref<Level42> self = this;
    m_Chat.onStep = [self] {
        if (Level42* level = self.Get()) level->ClickTrigger();
    };
    m_Chat.onOperation = [self] {
        if (Level42* level = self.Get()) level->AfterChat();
    };
    if (SetPaintingChat* chat = LoadPrefab(setPainting, "SetPaintingChat")) {
        chat->Init();
        SubscribeOnce(chat->afterChat, this, &Level42::AfterChat);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level42::AfterChat() {
    // The portrait dialogue gives its tap back, hidden or not.
    if (SetPaintingChat* chat = setPainting.Get()) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    // At the party the tap after an operation line came here: it goes back to the bubbles, so
    // a line whose id does not end the level never holds every later tap.
    if (m_AtTheParty) m_Chat.AfterChatHead();
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (id == OperationIds::kSuccess) {
        RunChatEnding(*this, id);
    } else if (id == OperationIds::kAside2) {
        SoundManager::Instance()->PlayEffect(SoundName::effect_opendoor);
        OpenBottomAside(*this, bottomAside);
    } else if (id == "ChangeBG") {
        ChangeBG();
    } else if (m_AtTheParty) {
        m_Chat.UnknownOperation(id);
    }
}

void Level42::ChangeBG() {
    Image* mask = blackMask.Get();
    Ref<Level42> self = this;
    auto swap = [self] {
        Level42* level = self.Get();
        if (!level) return;
        SetShown(level->setPainting.Get(), false);
        SetShown(level->finalBG.Get(), true);
    };
    // The party's first line shows in a bubble, and the tap goes to the bubbles from now on.
    auto toTheParty = [self] {
        Level42* level = self.Get();
        if (!level) return;
        level->m_AtTheParty = true;
        level->m_Chat.GiveTapBack();
        level->ClickTrigger();
    };
    if (!mask) {
        swap();
        toTheParty();
        return;
    }
    PlainFade(this, *mask, {.onBlack = swap, .onClear = toTheParty});
}

void Level42::ClickTrigger() {
    m_Chat.Step();
}

}  // namespace tessaly
