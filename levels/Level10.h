#pragma once
// Level 10: Mr. Bramble lost in the new mall. The phone first (his chat, open at once), then
// under the black mask the portrait dialogue over the mall's entrance, its escalators, the big
// map and the roof, with the bottom narration of the last two scenes and the centre narration.
// The zone Pip names ("1fA" to "3fC") is added to the lines marked "ChangeChatTxt".

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level10 : public LevelBase {
    TESSALY_COMPONENT(Level10, LevelBase)

public:
    static void Describe(TypeBuilder<Level10>& t);

    // The language text that follows a zone's name (its district word).
    static constexpr const char* kAreaSuffix = "AreaSuffix";
    // Whether id is one of the nine zones, exactly (letter case included).
    static bool IsArea(const std::string& id);

    std::string areaName;  // the chosen zone and its suffix; empty before a choice
    Ref<Image> balckMask;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<GameObject> bg3;
    Ref<GameObject> bg4;
    Ref<GameObject> bg5;
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;
    Ref<CenterAside> centerAside;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    void ChangeAreaName(std::string choiceOperationID);

private:
    void LeavePhone();  // "ChangeBG1"
    // "ChangeToBG4", "ChangeToBG5": from bg3 to show, and the bottom narration.
    void ChangeToNarratedScene(GameObject* show);
    void ChangeChatTxt();
};

}  // namespace tessaly
