/*
 * Switches off the portrait dialogue's tap area while a level acts on a line, then goes on by
 * ClickTrigger or by a delayed give-back; each step does nothing to a null dialogue.
 */
#include "levelengine/PortraitSteps.h"

#include "engine/core/Log.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

constexpr double kTapBack = 0.1;

}  // namespace

SetPaintingChat* HoldPortraitTap(SetPaintingChat* chat) {
    if (!chat) return nullptr;
    if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
    chat->ResetClickTrigger();
    return chat;
}

void ShowNextLine(SetPaintingChat* chat, bool record) {
    if (chat) chat->ClickTrigger(record, nullptr);
}

void UnknownPortraitOperation(LevelBase& level, SetPaintingChat* chat, const std::string& id) {
    Log::Warning("the operation id \"" + id + "\" of line " +
                     std::to_string(LevelBase::chatNumber) +
                     " is not one the level knows; the tap goes on",
                 level.m_LevelName);
    GivePortraitTapBack(chat);
}

void GivePortraitTapBack(SetPaintingChat* chat) {
    if (!chat) return;
    chat->ResetClickTrigger();
    // The trigger is reset at once, but the raycasts return only after kTapBack. The delayed call
    // holds a Ref, so a tap area gone by then is skipped.
    Ref<Image> tap = chat->clickTrigger;
    DelayCall(chat, kTapBack, [tap] {
        if (Image* t = tap.Get()) t->SetRaycastTarget(true);
    });
}

}  // namespace tessaly
