// The checker's model of Level29: the dormitory opening, Leo's messages on the phone, then
// the portrait dialogue on the trail and at the summit, the cut and the four-line jump.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L29() {
    using W = Widget;
    LevelScript s{.level = "L29", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Phone}}});
    ops.push_back({W::Phone, "ChangeToMountains", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Cut", {{W::Portrait}}});
    ops.push_back({W::Portrait, "AddChatNumber4", {{W::Portrait, 5}}});
    AddChatEndings(s, {W::Portrait, W::Phone});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice"};
    return s;
}

}  // namespace tessaly::tools
