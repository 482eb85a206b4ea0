// The checker's model of Level30: no dialogue; the scene's targets play the bamboo skin's
// scene and call the three endings.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L30() {
    LevelScript s{.level = "L30", .first = Widget::Any};
    s.methods = {"Init", "SetL30BambooSkin"};
    s.sceneEndings = {
        {"CilckBamboo", "Success"}, {"CilckBamboo", "Failed1"}, {"SetL30Knife", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
