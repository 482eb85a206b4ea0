/*
 * Plays a bubble dialogue that ends with two characters asleep and a tap that wins. Init wires
 * m_Chat to the scene's bubble and to two handlers: ClickTrigger moves the chat on by a line, and
 * AfterChat acts on a line's id. The bottom narration reports to AfterChat too, so its lines can
 * also advance the bubbles. The success line leads to FallAsleep, which changes the poses in the
 * dark and leaves the mask waiting for a tap; Success then collects the achievement before the
 * base win.
 */
#include "levels/Level40.h"

#include "engine/core/Log.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level40::Describe(TypeBuilder<Level40>& t) {
    t.Field("blackMask", &Level40::blackMask)
        .Field("clickTrigger", &Level40::clickTrigger)
        .Field("role2Sleep", &Level40::role2Sleep)
        .Field("role2Sit", &Level40::role2Sit)
        .Field("role8Sleep", &Level40::role8Sleep)
        .Field("role8Sit", &Level40::role8Sit)
        .Field("chatBG", &Level40::chatBG)
        .Field("chatText", &Level40::chatText);
    // The cast picks the Success that takes no arguments, the one defined below.
    t.Method("Init", &Level40::Init)
        .Method("ClickTrigger", &Level40::ClickTrigger)
        .Method("AfterChat", &Level40::AfterChat)
        .Method("Success", static_cast<void (Level40::*)()>(&Level40::Success));
}

void Level40::Init() {
    LevelBase::Init();
    // The chat needs its references and handlers before ShowFirstLine puts it to work.
    m_Chat.clickTrigger = clickTrigger;
    m_Chat.chatBG[0] = chatBG;
    m_Chat.chatText[0] = chatText;
    m_Chat.operationTap = OperationTap::AtOnce;
    Ref<Level40> self = this;
    m_Chat.onStep = [self] {
        if (Level40* level = self.Get()) level->ClickTrigger();
    };
    m_Chat.onOperation = [self] {
        if (Level40* level = self.Get()) level->AfterChat();
    };
    // Line 1000 grows in its speaker's bubble at once; the tap comes 0.2 s later.
    if (RefreshChatInfo()) m_Chat.ShowFirstLine(true);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level40::ClickTrigger() {
    m_Chat.Step();
}

void Level40::AfterChat() {
    if (!RefreshChatInfo()) return;
    // A reference to the member, so it must not be read after ClickTrigger: a step may come back
    // to AfterChat and refresh it.
    const std::string& id = chatOperationID;
    if (id == OperationIds::kAside2) {
        // Subscribed once however often the crickets come, so each "ClickTrigger" line of the
        // narration moves the bubbles on by one line.
        OpenBottomAside(*this, bottomAside, &Level40::AfterChat);
    } else if (id == "ClickTrigger") {
        ClickTrigger();
    } else if (id == OperationIds::kSuccess) {
        FallAsleep();
    } else {
        m_Chat.UnknownOperation(id);
    }
}

void Level40::FallAsleep() {
    Image* mask = blackMask.Get();
    Ref<Level40> self = this;
    auto asleep = [self] {
        Level40* level = self.Get();
        if (!level) return;
        if (RectTransform* bubble = level->m_Chat.currentChat.Get()) {
            // A bubble still growing would overwrite the zero scale, so its tweens are stopped
            // first.
            Tweens::Kill(bubble);
            bubble->SetLocalScale({0, 0, 0});
        }
        ShowInstead(level->role2Sit, level->role2Sleep);
        ShowInstead(level->role8Sit, level->role8Sleep);
    };
    // The dark scene waits for the tap that wins.
    auto waitForTheTap = [self] {
        // The mask has faded clear by now but catches taps again, which makes the whole dark scene
        // the target.
        if (Level40* level = self.Get())
            if (Image* m = level->blackMask.Get()) m->SetRaycastTarget(true);
    };
    // Without the mask the poses change at once and no tap target is set up.
    if (!mask) {
        Log::Error("the porch has no black mask: the pair sleeps with no dark scene to tap",
                   m_LevelName);
        asleep();
        return;
    }
    // The order is the wait of kSleepAfter, then black with the change of poses hidden behind it,
    // then clear, and after that the tap.
    PlainFade(this, *mask,
              {.waitBefore = kSleepAfter, .onBlack = asleep, .onClear = waitForTheTap});
}

void Level40::Success() {
    Ref<Level40> self = this;
    // The win runs as GetAchieve's callback, and the qualified call reaches the base version
    // instead of this method.
    GetAchieve(0, [self] {
        if (Level40* level = self.Get()) level->LevelBase::Success(1, 1, 1);
    });
}

}  // namespace tessaly
