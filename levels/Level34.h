#pragma once
// Level 34: Blue Square Number Nine. The dormitory opening, Leo's messages on the phone, then
// the art exhibition in the portrait dialogue: Auntie Fern in the bottom narration and leaving
// for water ("Role2Leave"), Leo keeled over by a price ("Role8Down"), the move to the
// sculpture hall ("ChangeBGToExhibition" again, from line 1023 on to 1029) and the choice cut.

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level34 : public LevelBase {
    TESSALY_COMPONENT(Level34, LevelBase)

public:
    static void Describe(TypeBuilder<Level34>& t);

    // The analytics milestone of this level's success: thirty-five levels passed.
    static constexpr int kPassedLevels = 35;
    // "ChangeBGToExhibition" on this line goes on at kJumpTo; on any other line at the next.
    static constexpr int kJumpFrom = 1023;
    static constexpr int kJumpTo = 1029;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;  // the opening's and the phone's: the dormitory
    Ref<DormitoryChat> dormitory;
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // The end of the opening: through black into Leo's messages.
    void ChangeBG();
    void AfterChat();
    // "Cut" cuts to its goto line; the call without id that follows a choice does nothing.
    void AfterChoice(std::string choiceOperation);

private:
    void ToExhibition();
    void Role8Down();
};

}  // namespace tessaly
