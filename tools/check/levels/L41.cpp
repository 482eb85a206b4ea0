// The checker's model of Level41: no dialogue; the scene's targets call the horn, firecracker
// and fireworks scenes, and the final scene's tap the one ending.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L41() {
    LevelScript s{.level = "L41", .first = Widget::Any};
    s.methods = {"Init", "SetL41Horn1", "SetL41Firecrackers", "SetL41Horn2", "Success"};
    s.sceneEndings = {{"SetL41Fireworks", "Success"}};
    s.endingCount = 1;
    return s;
}

}  // namespace tessaly::tools
