#pragma once
// Level 22: the midnight pudding. Pip and Ned sneak from the dormitory (the opening) to the
// school kitchen, where the portrait dialogue meets Gus the Guard on the left. The bottom
// narration fades away on "Hide"; Gus slips out and back ("Role3Leave") and keels over
// ("Role3Down", and with the centre narration after it, "Role3DownAndAside1").

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level22 : public LevelBase {
    TESSALY_COMPONENT(Level22, LevelBase)

public:
    static void Describe(TypeBuilder<Level22>& t);

    // How long the mask holds taps after Gus keels over, and when "Role3DownAndAside1" opens
    // the centre narration and frees the taps.
    static constexpr double kDownHold = 2.0;
    static constexpr double kDownAsideAt = 2.0;
    static constexpr double kDownAsideFree = 4.0;

    Ref<Image> blackMask;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;
    Ref<CenterAside> centerAside;

    void Init() override;
    // The end of the opening: through black into the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // Gus keels over: the mask holds taps, the next line shows at once, a shake and a fall.
    void Role3Down();

private:
    // "Hide": the bottom narration fades away and the dialogue goes on 1 s later.
    void HideBottomNarration();
    void Role3Leave();
    // Role3Down with the taps held for holdTaps seconds.
    void KnockDown(double holdTaps);
};

}  // namespace tessaly
