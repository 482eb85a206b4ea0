/*
 * Tells its story through a portrait dialogue and a centre narration, then waits for a tap on a
 * photo. Both dialogues report their lines with an id to AfterChat, which loads the current line
 * and either opens the narration or shows the photo. ChangeBG makes the photo tappable after a
 * delay, and the tap leads to Success.
 */
#include "levels/Level43.h"

#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

void Level43::Describe(TypeBuilder<Level43>& t) {
    t.Field("blackMask", &Level43::blackMask).Field("finalBG", &Level43::finalBG);
    t.Method("Init", &Level43::Init)
        .Method("AfterChat", &Level43::AfterChat)
        .Method("Success", static_cast<void (Level43::*)()>(&Level43::Success));
}

void Level43::Init() {
    LevelBase::Init();
    if (SetPaintingChat* chat = LoadPrefab(setPainting, "SetPaintingChat")) {
        chat->Init();
        SubscribeOnce(chat->afterChat, this, &Level43::AfterChat);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level43::AfterChat() {
    // Narration lines come through here too, so the portrait dialogue's tap area is switched off
    // on each call, even after that dialogue has finished.
    if (SetPaintingChat* chat = setPainting.Get()) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (id == OperationIds::kAside1) {
        // Subscribed once however often the narration opens, so each of its lines with an id
        // reaches the level once.
        OpenCenterAside(*this, centerAside, true, &Level43::AfterChat);
    } else if (id == "ChangeBG") {
        ChangeBG();
    }
}

void Level43::ChangeBG() {
    SetShown(finalBG.Get(), true);
    // The narration that showed the line fades away; without one there is nothing to fade.
    if (CenterAside* aside = centerAside.Get()) {
        if (Image* panel = aside->centerAside.Get()) {
            panel->SetRaycastTarget(false);
            Owned(TweenFade(*panel, 0, 1.0), this);
        }
        if (Text* text = aside->asideText.Get()) Owned(TweenFade(*text, 0, 1.0), this);
    }
    Ref<Image> photo = finalBG;
    // The delay matches the narration's fade of 1 s, so a tap aimed at the narration does not win
    // the level.
    DelayCall(this, kPhotoTapsAfter, [photo] {
        if (Image* p = photo.Get()) p->SetRaycastTarget(true);
    });
}

void Level43::Success() {
    Ref<Level43> self = this;
    // The result waits for GetAchieve's callback. The level may be gone by then, so the callback
    // checks a Ref.
    GetAchieve(0, [self] {
        if (Level43* level = self.Get()) level->LevelBase::Success(1, 1, 0);
    });
}

}  // namespace tessaly
