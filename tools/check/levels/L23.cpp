// The checker's model of Level23: the dormitory opening, the coffee shop in the portrait
// dialogue, the phone laid over it and dropped again, the scene change that keeps the phone
// and the one that hands back to the dialogue.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L23() {
    using W = Widget;
    LevelScript s{.level = "L23", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Phone", {{W::Phone}}});
    ops.push_back({W::Phone, "PhoneDown", {{W::Portrait}}});
    ops.push_back({W::Phone, "ChangeBG1", {{W::Phone}}});
    ops.push_back({W::Phone, "ChangeBG2", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Role2Leave", {{W::Portrait}}});
    // Four lines skipped, the fifth after shown at once.
    ops.push_back({W::Portrait, "AddChatNumber4", {{W::Portrait, 5}}});
    AddChatEndings(s, {W::Portrait, W::Phone});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChanegBG", "AfterChat", "AfterChoice"};
    return s;
}

}  // namespace tessaly::tools
