#pragma once
// The steps every level played in the portrait dialogue repeats in its handlers: taking the
// dialogue's tap while the level acts on a line, showing the next line, and giving the tap
// back on an id the level does not know. All do nothing to a dialogue that is not there, so a
// handler reached before the dialogue exists (a phone line, a narration) needs no test of its
// own.

#include <string>

#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

// OpenPortraitDialogue with both handlers: the dialogue made once from "SetPaintingChat" (or
// shown again) and started at the current chat number, the handlers subscribed once.
template <class L>
SetPaintingChat* StartPortraitDialogue(L& level, Ref<SetPaintingChat>& dialogue,
                                       void (L::*afterChat)(),
                                       void (L::*afterChoice)(std::string)) {
    return OpenPortraitDialogue(level, dialogue, afterChat, afterChoice);
}

// The first step of AfterChat (and of AfterChoice where a level repeats it there): the tap
// area stops catching input and a later tap shows the next line again. Gives the dialogue.
SetPaintingChat* HoldPortraitTap(SetPaintingChat* chat);
// The next line, the one on screen put into the chat record first when record is set.
void ShowNextLine(SetPaintingChat* chat, bool record = true);
// The tap area catches input again 0.1 s later, so the next tap shows the line after the
// chat number (a level that skipped lines moves the number first).
void GivePortraitTapBack(SetPaintingChat* chat);
// An id the level's AfterChat does not know: logged, and the tap area catches input again
// 0.1 s later (a tap shows the next line), so the player is never left without a tap.
void UnknownPortraitOperation(LevelBase& level, SetPaintingChat* chat, const std::string& id);

}  // namespace tessaly
