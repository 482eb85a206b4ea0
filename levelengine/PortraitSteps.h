#pragma once
// The steps every level played in the portrait dialogue repeats in its handlers: taking the
// dialogue's tap while the level acts on a line, showing the next line, and giving the tap
// back on an id the level does not know. All do nothing to a dialogue that is not there, so a
// handler reached before the dialogue exists (a phone line, a narration) needs no test of its
// own.

#include <string>

namespace tessaly {

class LevelBase;
class SetPaintingChat;

// The first step of AfterChat (and of AfterChoice where a level repeats it there): the tap
// area stops catching input and a later tap shows the next line again. Gives the dialogue.
SetPaintingChat* HoldPortraitTap(SetPaintingChat* chat);
// The next line, the one on screen put into the chat record first when record is set.
void ShowNextLine(SetPaintingChat* chat, bool record = true);
// An id the level's AfterChat does not know: logged, and the tap area catches input again
// 0.1 s later (a tap shows the next line), so the player is never left without a tap.
void UnknownPortraitOperation(LevelBase& level, SetPaintingChat* chat, const std::string& id);

}  // namespace tessaly
