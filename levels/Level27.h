#pragma once
// Level 27: Grandpa Hob's fish pie. The dormitory opening, then the hallway in the portrait
// dialogue: Grandpa Hob arrives in the bottom narration (the door creaks, "Aside2"), and the
// choice "Cut" cuts to a week later on the dim layer.

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level27 : public LevelBase {
    TESSALY_COMPONENT(Level27, LevelBase)

public:
    static void Describe(TypeBuilder<Level27>& t);

    Ref<Image> blackMask;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // The end of the opening: through black into the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    // "Cut" cuts to its goto line; the call without id that follows a choice does nothing.
    void AfterChoice(std::string choiceOperationID);
};

}  // namespace tessaly
