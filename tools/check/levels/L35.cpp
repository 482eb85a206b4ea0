// The checker's model of Level35: the portrait dialogue from the first line, the fade to the
// amusement park, the scare (a shout on the black screen, then the centre narration on the
// line after), the centre narration and Gus leaving under a fade.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L35() {
    using W = Widget;
    LevelScript s{.level = "L35", .first = W::Portrait};
    auto& ops = s.operations;
    for (const char* id : {"ChangeBGToAmusementPark", "RoleLeave"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    for (const char* id : {"RoleScare", "Aside1"}) ops.push_back({W::Portrait, id, {{W::Centre}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait, W::Centre});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "AfterChat"};
    return s;
}

}  // namespace tessaly::tools
