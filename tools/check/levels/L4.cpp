// The checker's model of Level4: the portrait opening, whose first operation line starts the
// walk. Left alone the walk ends in ending 1 (the dummy falls with the window open); the
// window's target leads to ending 2, the umbrella's to the win.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L4() {
    using W = Widget;
    LevelScript s{.level = "L4", .first = W::Portrait};
    s.operations = {{W::Portrait, "ChangeBG", {}, "Failed1"}};
    s.methods = {"Init", "ChangeBG", "StopMove", "GoOn"};
    s.sceneEndings = {{"UseUmbrella", "Success"}, {"CloseWindow", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
