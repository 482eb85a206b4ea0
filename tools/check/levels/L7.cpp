// The checker's model of Level7: the portrait dialogue at the dorm gate with two portraits
// leaving, the centre narration, the phone opened by the choice "Phone" on the goto line of
// row L7C20, its black-screen line that hands back to the dialogue, the muted chat and the
// newspaper.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L7() {
    using W = Widget;
    LevelScript s{.level = "L7", .first = W::Portrait};
    auto& ops = s.operations;
    for (const char* id : {"Role1Leave", "Role3Leave", "Cut"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    // The next morning: a line on the black screen, then the newspaper and the failure.
    ops.push_back({W::Portrait, "NewsPaper", {{W::Timeline, 1}}, "Failed"});
    for (W w : {W::Portrait, W::Centre, W::Phone}) ops.push_back({w, "Aside1", {{W::Centre}}});
    AddChatEndings(s, {W::Portrait, W::Centre, W::Phone});
    // The muted chat: the next line as the phone's note, then the failure.
    ops.push_back({W::Phone, "DisableSendMsg", {{W::Timeline, 1}}, "Failed"});
    // The phone put away: a line on the black screen, then the dialogue at the line after.
    ops.push_back({W::Phone, "MidAside", {{W::Timeline, 1}, {W::Portrait, 2}}});
    // A phone choice's goto line stands for the message sent: its id acts, or the next line
    // follows.
    s.choices = {{"", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"", {{W::Phone, 0}}, nullptr, W::Phone},
                 {"Phone", {{W::Phone, 0}}, nullptr, W::Portrait}};
    s.methods = {"Init", "AfterChat", "AfterChoice", "RoleLeave"};
    return s;
}

}  // namespace tessaly::tools
