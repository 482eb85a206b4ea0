// The checker's model of Level13: the dormitory opening, then the five shouts the shout loop
// reads into the boy's bubble, from the second line after the opening's last.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L13() {
    using W = Widget;
    LevelScript s{.level = "L13", .first = W::Opening};
    s.operations = {{W::Opening,
                     "-1",
                     {{W::Timeline, 2},
                      {W::Timeline, 3},
                      {W::Timeline, 4},
                      {W::Timeline, 5},
                      {W::Timeline, 6}}}};
    s.methods = {"Init", "ChangeBG", "RoleAngry"};
    s.sceneEndings = {{"SetL13TestPaper2", "Success"},
                      {"ClickDaMaOrChild", "Failed1"},
                      {"SetL13TestPaper", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
