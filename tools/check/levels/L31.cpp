// The checker's model of Level31: the portrait dialogue from line 1000, the bottom narration
// (no handler: its own "HideAside" returns), the centre narration with the level's handler,
// the cut under the mask and the keel-over of the next line's speaker.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L31() {
    using W = Widget;
    LevelScript s{.level = "L31", .first = W::Portrait};
    auto& ops = s.operations;
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Portrait, "Cut", {{W::Portrait}}});
    ops.push_back({W::Portrait, "RoleShake", {{W::Portrait}}});
    for (W w : {W::Centre, W::Bottom}) ops.push_back({w, "HideAside", {{W::Portrait}}});
    for (W w : {W::Portrait, W::Centre})
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "AfterChat", "AfterChoice"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
