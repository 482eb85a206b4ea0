// The checker's model of Level25: the phone chat first, which any operation id ends (the
// portrait dialogue starts on the line after it), then the garden's portrait dialogue with the
// centre narration and the eight-line jump.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L25() {
    using W = Widget;
    LevelScript s{.level = "L25", .first = W::Phone};
    auto& ops = s.operations;
    ops.push_back({W::Phone, "*", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    ops.push_back({W::Portrait, "AddChatNumber8", {{W::Portrait, 9}}});
    AddChatEndings(s, {W::Portrait, W::Centre});
    s.choices = {{"", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat"};
    return s;
}

}  // namespace tessaly::tools
