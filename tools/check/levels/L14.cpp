// The checker's model of Level14: the dormitory opening, the portrait dialogue before the
// judge, the centre narration and the judge's two ways on.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L14() {
    using W = Widget;
    LevelScript s{.level = "L14", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    // A big pumpkin is judged from the next line, a small one from 4000.
    for (W w : {W::Portrait, W::Centre})
        ops.push_back({w, "Judge", {{W::Centre}, {W::Centre, 0, 4000}}});
    ops.push_back({W::Portrait, "AddChatNumber5", {{W::Portrait, 6}}});
    ops.push_back({W::Portrait, "AddChatNumber1", {{W::Portrait, 2}}});
    ops.push_back({W::Portrait, "Cut", {{W::Portrait}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait, W::Centre});
    // "Small" shows the choice's goto line, as a choice without id does.
    s.choices = {{"", {{W::Portrait, 0}}}, {"Small", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice"};
    return s;
}

}  // namespace tessaly::tools
