#pragma once
// Level 31: the science fair. Ned's volcano in front of Ms. Quill in the portrait dialogue from
// the first line, the bottom and centre narrations over it. "Cut" passes time under the mask,
// "RoleShake" keels the next line's speaker over, and the centre narration opened from line
// 3003 sets the fire alarm ringing until the level closes.

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level31 : public LevelBase {
    TESSALY_COMPONENT(Level31, LevelBase)

public:
    static void Describe(TypeBuilder<Level31>& t);

    // The centre narration that starts on this line rings the alarm, this long after it opens.
    static constexpr int kSirenLine = 3004;
    static constexpr double kSirenDelay = 1.0;

    Ref<Image> blackMask;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);

private:
    void OpenCentreNarration();
    void Cut();
    void RoleShake();
};

}  // namespace tessaly
