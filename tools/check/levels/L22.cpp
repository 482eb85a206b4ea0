// The checker's model of Level22: the dormitory opening, the kitchen in the portrait dialogue,
// both narrations (opened again by the "...Again" ids), the bottom one faded by "Hide", and
// Gus's fall, his fall with the centre narration and his trip out and back.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L22() {
    using W = Widget;
    LevelScript s{.level = "L22", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"Aside1", "Aside1Again"}) ops.push_back({W::Portrait, id, {{W::Centre}}});
    for (const char* id : {"Aside2", "Aside2Again"}) ops.push_back({W::Portrait, id, {{W::Bottom}}});
    ops.push_back({W::Portrait, "AddChatNumber3", {{W::Bottom, 4}}});
    ops.push_back({W::Bottom, "Hide", {{W::Portrait}}});
    for (const char* id : {"Role3Down", "Role3Leave"}) ops.push_back({W::Portrait, id, {{W::Portrait}}});
    // The next line shows at once under the held taps; the centre narration takes the one after.
    ops.push_back({W::Portrait, "Role3DownAndAside1", {{W::Timeline, 1}, {W::Centre, 2}}});
    for (W w : {W::Centre, W::Bottom}) ops.push_back({w, "HideAside", {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait, W::Centre, W::Bottom});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "Role3Down"};
    return s;
}

}  // namespace tessaly::tools
