#pragma once
// Level 38: the science fair. Mr. Bramble writes first on the phone ("Role5"); "ChangeBG1"
// closes the phone and fades into the school hall, where the portrait dialogue goes on with
// Mia and Ms. Quill. The ice cream shop comes and goes ("ChangeBG2", "ChangeBG3"); "Cut" takes
// Ms. Quill's portrait away with the scene when she is there; Mia and Ms. Quill leave
// ("Role7Leave", "Role12Leave").

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level38 : public LevelBase {
    TESSALY_COMPONENT(Level38, LevelBase)

public:
    static void Describe(TypeBuilder<Level38>& t);

    Ref<Image> blackMask;
    Ref<GameObject> bg1;  // the dormitory, behind the phone
    Ref<GameObject> bg2;  // the ice cream shop
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    void AfterChat();

private:
    void CloseThePhone();
    // "ChangeBG2", "ChangeBG3" and "Cut": a plain fade with the record kept and cleared.
    void ChangeScene(bool showShop, bool hideShop, bool cut);
    void Leave(const char* portrait);
};

}  // namespace tessaly
