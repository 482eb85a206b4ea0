// The checker's model of Level32: the dormitory opening, the portrait dialogue through four
// backgrounds with the centre narration, and the flashback overlay that ends by failing.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L32() {
    using W = Widget;
    LevelScript s{.level = "L32", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (W w : {W::Portrait, W::Centre}) {
        for (const char* id : {"Aside", "Aside1"}) ops.push_back({w, id, {{W::Centre}}});
        for (const char* id : {"ChangeBGToPark", "ChangeBGToPlayGround", "Cut", "Shiny"})
            ops.push_back({w, id, {{W::Portrait}}});
        ops.push_back({w, "AddChatNumber2", {{W::Portrait, 3}}});
        ops.push_back({w, "ChangeBGToDormitory", {{W::Overlay}}});
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    }
    // The tap after any operation line of the flashback fails the level.
    ops.push_back({W::Overlay, "*", {}, "Failed"});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "ClickTrigger"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
