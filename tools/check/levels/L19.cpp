// The checker's model of Level19: the dormitory opening, then the concert, where the mini game's
// buttons (bound in the template) end the level.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L19() {
    LevelScript s{.level = "L19", .first = Widget::Opening};
    s.operations = {{Widget::Opening, "-1"}};  // the opening's end: the concert, no more lines
    s.methods = {"Init", "ClickEnterGame", "MoveLeft"};
    s.sceneEndings = {{"MoveRight", "Success"}, {"MoveRight", "Failed1"}, {"BeatRight", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
