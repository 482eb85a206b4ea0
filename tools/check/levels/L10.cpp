// The checker's model of Level10: the phone first, then the portrait dialogue over the mall,
// the bottom narration of two scene changes (no handler: only "HideAside" hands back), the
// centre narration, the zone choice and the lines "ChangeChatTxt" shows with the zone added.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L10() {
    using W = Widget;
    LevelScript s{.level = "L10", .first = W::Phone};
    auto& ops = s.operations;
    // The phone slides away and the dialogue starts at the line after.
    ops.push_back({W::Phone, "ChangeBG1", {{W::Portrait, 1}}});
    ops.push_back({W::Portrait, "AddChatNumber3", {{W::Portrait, 4}}});
    for (const char* id : {"ChangeToBG3", "ChangeChatTxt", "Cut"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    for (const char* id : {"ChangeToBG4", "ChangeToBG5"})
        ops.push_back({W::Portrait, id, {{W::Bottom}}});
    for (W w : {W::Portrait, W::Centre}) ops.push_back({w, "Aside", {{W::Centre}}});
    AddChatEndings(s, {W::Portrait, W::Centre});
    for (W w : {W::Centre, W::Bottom}) ops.push_back({w, "HideAside", {{W::Portrait}}});
    s.choices = {{"", {{W::Portrait, 0}}}};
    for (const char* area : {"1fA", "1fB", "1fC", "2fA", "2fB", "2fC", "3fA", "3fB", "3fC"})
        s.choices.push_back({area, {{W::Portrait, 0}}});
    s.methods = {"Init", "AfterChat", "AfterChoice", "ChangeAreaName"};
    return s;
}

}  // namespace tessaly::tools
