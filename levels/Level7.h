#pragma once
// Level 7: Pip locked out of the dorm at midnight. The portrait dialogue runs at the gate with
// Ned leaving for his night shift and Gus the Guard keeping the gate; the choice "Phone" opens
// the phone on its chat with Sam, whose walk down is told on the black screen ("MidAside").
// Too many messages mute the chat ("DisableSendMsg"), and the drainpipe ends in the next
// morning's newspaper, spinning in ("NewsPaper").

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level7 : public LevelBase {
    TESSALY_COMPONENT(Level7, LevelBase)

public:
    static void Describe(TypeBuilder<Level7>& t);

    // The choice row whose goto line the phone's chat starts at, and the phone's title.
    static constexpr const char* kPhoneRow = "C20";
    static constexpr const char* kPhoneTitle = "C100";
    // The newspaper's spin: the short way to this z angle (two clockwise turns from upright).
    static constexpr float kNewsPaperTurn = -1080;

    Ref<Image> blackMask;
    Ref<Text> midText;
    Ref<RectTransform> newsPaper;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<Phone> phone;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // The right-side portrait of that name slides out, then the next line shows (recorded).
    // A portrait that is not there is skipped and the dialogue goes on.
    void RoleLeave(std::string name);

private:
    void OpenPhone();      // the choice "Phone"
    void DisableSendMsg();  // the chat muted: its note, then the failure
    void MidAside();        // the phone put away, a line on the black screen, the dialogue again
    void NewsPaper();       // a line on the black screen, the newspaper spins in, the failure
    // The mask and the text to black, the next line read into the text (then `after`).
    Sequence BlackLine(std::function<void(Level7&)> after);
};

}  // namespace tessaly
