// The checker's model of Level17: the dormitory opening, then the race, played through scene
// targets only.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L17() {
    using W = Widget;
    LevelScript s{.level = "L17", .first = W::Opening};
    s.operations = {{W::Opening, "-1", {}}};
    s.methods = {"Init",       "ChangeBG",   "GetL17Banana", "SetL17Banana1", "SetL17Banana2",
                 "ClickDummy", "ClickRole4", "PeopleDrop",   "Role1Drop"};
    s.sceneEndings = {
        {"ClickDemon", "Success"}, {"ClickRole1", "Failed1"}, {"ClickHoly", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
