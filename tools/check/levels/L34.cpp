// The checker's model of Level34: the dormitory opening, Leo's messages on the phone, the
// gallery in the portrait dialogue with the bottom narration (whose lines only "HideAside" may
// end), the leave, the keel-over, the move on to the sculpture hall and the choice cut.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L34() {
    using W = Widget;
    LevelScript s{.level = "L34", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Phone}}});
    ops.push_back({W::Phone, "ChangeBGToExhibition", {{W::Portrait}}});
    // In the dialogue it stands on line 1023, which goes on at 1029.
    ops.push_back({W::Portrait, "ChangeBGToExhibition", {{W::Portrait, 0, 1029}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Bottom, "HideAside", {{W::Portrait}}});
    for (const char* id : {"Role2Leave", "Role8Down"}) ops.push_back({W::Portrait, id, {{W::Portrait}}});
    AddChatEndings(s, {W::Portrait, W::Phone});
    s.choices = {{"", {{W::Portrait, 0}}}, {"Cut", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice"};
    return s;
}

}  // namespace tessaly::tools
