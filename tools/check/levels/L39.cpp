// The checker's model of Level39: the dormitory opening, the portrait dialogue over the street,
// the restaurant and the riverside, the bottom narration (opened by "Aside2" and by
// "Fireworks") and the centre narration after Ned's keel-over; one choice group, no handler.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L39() {
    using W = Widget;
    LevelScript s{.level = "L39", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"Aside2", "Fireworks"}) ops.push_back({W::Portrait, id, {{W::Bottom}}});
    ops.push_back({W::Portrait, "Role1Down", {{W::Centre}}});
    for (const char* id : {"ChangeBGToRestaurant", "ChangeBG", "Role9Fade"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait});
    for (W w : {W::Bottom, W::Centre}) ops.push_back({w, "HideAside", {{W::Portrait}}});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat"};
    return s;
}

}  // namespace tessaly::tools
