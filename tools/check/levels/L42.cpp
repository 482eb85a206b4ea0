// The checker's model of Level42: the portrait dialogue with the bottom narration, then
// "ChangeBG" to the party's bubble chat, where the tap after the "Success" line wins.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L42() {
    using W = Widget;
    LevelScript s{.level = "L42", .first = W::Portrait};
    s.operations = {
        {W::Portrait, "Aside2", {{W::Bottom}}},   {W::Portrait, "ChangeBG", {{W::SceneChat}}},
        {W::Portrait, "Success", {}, "Success"},  {W::Bottom, "HideAside", {{W::Portrait}}},
        {W::SceneChat, "Success", {}, "Success"},
    };
    s.methods = {"Init", "AfterChat", "ClickTrigger"};
    s.endings = {"Success"};
    s.endingCount = 1;
    return s;
}

}  // namespace tessaly::tools
