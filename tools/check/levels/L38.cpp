// The checker's model of Level38: the phone from the start, its close into the portrait
// dialogue, the shop's scene changes and the cut, the leaves and the centre narration that
// hands back through its own "HideAside".

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L38() {
    using W = Widget;
    LevelScript s{.level = "L38", .first = W::Phone};
    auto& ops = s.operations;
    ops.push_back({W::Phone, "ChangeBG1", {{W::Portrait}}});
    for (const char* id : {"ChangeBG2", "ChangeBG3", "Cut", "Role7Leave", "Role12Leave"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait, W::Phone});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "AfterChat"};
    return s;
}

}  // namespace tessaly::tools
