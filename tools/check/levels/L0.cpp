// The checker's model of Level0: the dormitory opening, the portrait dialogue over three
// backgrounds, the centre and bottom narration, Dot's bubble over the centre narration and the
// narration on the black mask.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L0() {
    using W = Widget;
    LevelScript s{.level = "L0", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"ClearRole", "ChangeRole", "Cut", "ChangeBG1", "ChangeBG2"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "Judge", {{W::Portrait}, {W::Portrait, 0, 6106}}});
    ops.push_back({W::Portrait, "ChangeBG3", {{W::Portrait, 0, 1047}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    AddChatEndings(s, {W::Portrait, W::Centre});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    // The bubble opens over the centre narration; a tap on it carries the narration onto the
    // black mask from the line after the one then shown.
    for (W w : {W::Centre, W::CentreRelay}) {
        ops.push_back({w, "PopBubble", {{W::CentreRelay}, {W::BlackMask, 2}}});
        ops.push_back({w, "ClosePop", {{W::CentreRelay}}});
        ops.push_back({w, "Aside1", {{W::Centre}}});
    }
    for (OperationRule& r : ChatEndings(W::CentreRelay)) ops.push_back(r);
    ops.push_back({W::Bottom, "HideAside", {{W::Portrait}}});
    // The black mask reads only "Failed": the red text, then the failure.
    ops.push_back({W::BlackMask, "Failed", {}, "Failed"});
    for (const char* id : {"PopBubble", "ClosePop"})
        ops.push_back({W::BlackMask, id, {{W::BlackMask}}});
    s.choices = {
        {"", {{W::Portrait, 0}}}, {"Aside1", {{W::Centre, 0}}}, {"Cut", {{W::Portrait, 1}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "Aside"};
    return s;
}

}  // namespace tessaly::tools
