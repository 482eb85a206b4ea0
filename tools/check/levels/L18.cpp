// The checker's model of Level18: the dormitory opening, the portrait dialogue in the
// classroom and the hallway, the phone chat with Mia opened by a choice, and the centre
// narration.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L18() {
    using W = Widget;
    LevelScript s{.level = "L18", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"ChangeBG1", "ChangeBG2"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    for (W w : {W::Portrait, W::Phone}) ops.push_back({w, "Aside1", {{W::Centre}}});
    // Mia blocks Pip: the note, then the failure without achievement.
    ops.push_back({W::Phone, "DeleteFriend", {}, "DeleteFriend"});
    for (W w : {W::Portrait, W::Phone, W::Centre})
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    s.choices = {{"", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"Phone", {{W::Phone, 0}}, nullptr, W::Portrait},
                 {"Aside1", {{W::Centre, 0}}, nullptr, W::Portrait},
                 {"", {{W::Phone, 0}}, nullptr, W::Phone}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed", "DeleteFriend"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
