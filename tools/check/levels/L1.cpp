// The checker's model of Level1: no dialogue; the scene's targets call the three endings.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L1() {
    LevelScript s{.level = "L1", .first = Widget::Any};
    s.methods = {"Init"};
    s.sceneEndings = {{"SetL4SpoonWithIceCream2", "Success"},
                      {"SetL4SpoonWithIceCream1", "Failed1"},
                      {"SetL4Straw", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
