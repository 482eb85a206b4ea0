// The checker's model of Level43: the portrait dialogue and the centre narration; the
// narration's "ChangeBG" line shows the photo, whose tap wins.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L43() {
    using W = Widget;
    LevelScript s{.level = "L43", .first = W::Portrait};
    s.operations = {
        {W::Portrait, "Aside1", {{W::Centre}}},
        {W::Centre, "HideAside", {{W::Portrait}}},
        {W::Centre, "ChangeBG", {}, "Success"},
    };
    s.methods = {"Init", "AfterChat", "Success"};
    s.endings = {"Success"};
    s.endingCount = 1;
    return s;
}

}  // namespace tessaly::tools
