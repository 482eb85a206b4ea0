#pragma once
// Level 15: Pip has lost Leo's hamster, Nugget, on the one day he was minding it. The
// dormitory opening in the bedroom hands over to the phone chat with Leo, which slides in over
// the bedroom; a centred note and the centre narration come between the messages.

#include <string>

#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"

namespace tessaly {

class Level15 : public LevelBase {
    TESSALY_COMPONENT(Level15, LevelBase)

public:
    static void Describe(TypeBuilder<Level15>& t);

    Ref<DormitoryChat> dormitory;
    Ref<Phone> phone;
    Ref<CenterAside> centerAside;

    void Init() override;
    // The end of the opening: the phone on its chat with Leo 1 s later, over the bedroom.
    void ActivePhone();
    void AfterChat();
    // The phone's choices are its messages: nothing to do here.
    void AfterChoice(std::string choiceOperationID);

private:
    // "PhoneNote": the next line as a note, then the line after it to send.
    void NoteThenMessage();
};

}  // namespace tessaly
