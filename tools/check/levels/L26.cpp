// The checker's model of Level26: the dormitory opening, then the escape room, where the room's
// targets open the pop-ups and the door, and the keypad's buttons enter the codes.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L26() {
    LevelScript s{.level = "L26", .first = Widget::Opening};
    s.operations = {{Widget::Opening, "-1"}};  // the opening's end: the room, no more lines
    s.methods = {"Init",          "ClickCoffe", "ClickNote",   "ClickDoor",
                 "ClickComputer", "PopClose",   "InputNumber", "BackSpace"};
    s.sceneEndings = {
        {"ClickDoorWithKey2", "Success"}, {"Enter", "Failed1"}, {"ClickDoorWithKey2", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
