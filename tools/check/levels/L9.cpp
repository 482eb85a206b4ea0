// The checker's model of Level9: the dormitory opening, then the title on the black mask, read
// from the line after the opening's last; the sprint lanes are scene targets.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L9() {
    using W = Widget;
    LevelScript s{.level = "L9", .first = W::Opening};
    s.operations = {{W::Opening, "-1", {{W::Timeline, 1}}}};
    s.methods = {"Init",       "ChangeBG", "SetL9Barrel1", "SetL9Barrel3", "SetL9BarrelToInflator",
                 "GetL9Spoon", "Role4Pat", "Role0Fly",     "SmokeAppear"};
    s.sceneEndings = {
        {"SetL9Spoon", "Success"}, {"SetL9Spoon", "Failed1"}, {"SetL9Barrel2", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
