// The checker's model of Level37: the dormitory opening, Leo's messages on the phone, the
// phone shrinking away into the portrait dialogue at the playground, the centre narration
// (handled by the level, its lines end in "HideAside"), the keel-over and the park and square.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L37() {
    using W = Widget;
    LevelScript s{.level = "L37", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Phone}}});
    ops.push_back({W::Phone, "ChangeBGToPlayGround", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    for (const char* id : {"Role8Down", "ChangeBGToPark", "ChangeBGToSquare"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    for (W w : {W::Portrait, W::Phone, W::Centre})
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
