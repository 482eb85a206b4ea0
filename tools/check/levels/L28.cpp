// The checker's model of Level28: the dormitory opening, the portrait dialogue through three
// backgrounds, the flashback overlay handing back to the dialogue, and the centre narration
// opened by the choice "Aside1".

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L28() {
    using W = Widget;
    LevelScript s{.level = "L28", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (W w : {W::Portrait, W::Centre}) {
        ops.push_back({w, "Aside1", {{W::Centre}}});
        for (const char* id : {"ChangeBG1", "ChangeBGToIceCream"})
            ops.push_back({w, id, {{W::Portrait}}});
        ops.push_back({w, "AddChatNumber3", {{W::Portrait, 4}}});
        ops.push_back({w, "ChangeBGToDormitory", {{W::Overlay}}});
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    }
    ops.push_back({W::Overlay, "*", {{W::Portrait}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    s.choices = {{"", {{W::Portrait, 0}}}, {"Aside1", {{W::Centre, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "ClickTrigger"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
