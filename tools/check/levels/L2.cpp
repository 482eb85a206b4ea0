// The checker's model of Level2: the portrait dialogue over the park, the coffee shop and the
// park again, the centre and bottom narration, and the Ferris wheel's epilogue, which the
// level taps through on its own to ending 0.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L2() {
    using W = Widget;
    LevelScript s{.level = "L2", .first = W::Portrait};
    auto& ops = s.operations;
    for (const char* id : {"Role4Appear", "Role4Disappear", "ChangeRole", "Role2Leave",
                           "Role0Leave", "ChangeBG1", "ChangeBG2"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    // The Ferris wheel: the epilogue's eighth step wins ending 0; no line follows.
    ops.push_back({W::Portrait, "ChangeBG3", {}, "Success"});
    AddChatEndings(s, {W::Portrait, W::Centre});
    ops.push_back({W::Centre, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    ops.push_back({W::Bottom, "HideAside", {{W::Portrait}}});
    // The narration of a choice's "Aside1" opens on its goto line.
    s.choices = {{"", {{W::Portrait, 0}}}, {"Aside1", {{W::Centre, 0}}}};
    s.methods = {"Init",       "AfterChat",   "AfterChoice",    "ClickTrigger",
                 "Role2Leave", "Role4Appear", "Role4DisAppear", "Role0Leave"};
    return s;
}

}  // namespace tessaly::tools
