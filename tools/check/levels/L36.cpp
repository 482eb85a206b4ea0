// The checker's model of Level36: the dormitory opening, then the pond; the scene's targets
// call the three endings and the chips.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L36() {
    using W = Widget;
    LevelScript s{.level = "L36", .first = W::Opening};
    // The opening's end starts the puzzle: no line follows.
    s.operations = {{W::Opening, "-1"}};
    s.methods = {"Init", "ChangeBG", "SetL36PotatoChips"};
    s.sceneEndings = {
        {"SetL36PhoneWithBag", "Success"}, {"SetL36Fish", "Failed1"}, {"SetL36Phone", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
