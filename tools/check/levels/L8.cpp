// The checker's model of Level8: the dorm opening, the portrait dialogue over four
// backgrounds, the centre and bottom narration, the costume question (its line after the
// operation's is read into the top text and its group L8C10 shown), the lines "IsVest" and
// "AddChatNumber" skip, and the jump of "ChangeChatNumber" to 1022.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L8() {
    using W = Widget;
    LevelScript s{.level = "L8", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id :
         {"ChangeBG1", "ChangeToBG2", "ChangeToBG3", "ChangeToBG4", "Role5Leave", "Cut"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "AddChatNumber", {{W::Portrait, 2}}});
    ops.push_back({W::Portrait, "IsVest", {{W::Portrait, 1}, {W::Portrait, 2}}});
    ops.push_back({W::Portrait, "ChangeChatNumber", {{W::Portrait, 0, 1022}}});
    // The question: the line after, whose group (L8C10) the dialogue shows.
    ops.push_back({W::Portrait, "ChangeCloth", {{W::Portrait, 1}}});
    for (W w : {W::Portrait, W::Centre, W::Bottom}) {
        ops.push_back({w, "Aside1", {{W::Centre}}});
        ops.push_back({w, "Aside2", {{W::Bottom}}});
    }
    AddChatEndings(s, {W::Portrait, W::Centre, W::Bottom});
    // The costume choices go on at their goto line.
    s.choices = {{"", {{W::Portrait, 0}}},
                 {"TopTextFade", {{W::Portrait, 0}}},
                 {"ChangeToVest", {{W::Portrait, 0}}},
                 {"ChangeToBeachSuit", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "RoleLeave"};
    return s;
}

}  // namespace tessaly::tools
