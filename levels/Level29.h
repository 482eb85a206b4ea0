#pragma once
// Level 29: Bear Mountain. The dormitory opening, then Leo's messages on the phone; the phone
// chat's "ChangeToMountains" fades to the trail, where the portrait dialogue runs to the end.
// "Cut" fades the dialogue clear, and from the trail on to the summit.

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level29 : public LevelBase {
    TESSALY_COMPONENT(Level29, LevelBase)

public:
    static void Describe(TypeBuilder<Level29>& t);

    // The analytics milestone of this level's success: thirty levels passed.
    static constexpr int kPassedLevels = 30;
    // The failure without achievement shows its result this long after its line.
    static constexpr float kFailedDelay = 2;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;  // behind the phone: the dormitory
    Ref<GameObject> bg2;  // the trail
    Ref<GameObject> bg3;  // the summit, after a "Cut" on the trail
    Ref<DormitoryChat> dormitory;
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;

    void Init() override;
    // The end of the opening: through black into Leo's messages.
    void ChangeBG();
    void AfterChat();
    // No choice of this level acts in the level.
    void AfterChoice(std::string choiceOperationID);

private:
    void ToMountains();
    void Cut();
};

}  // namespace tessaly
