// The checker's model of Level40: the bubble chat from line 1000, each line's id run in the tap
// that shows it; the bottom narration's "ClickTrigger" line hands back to the bubbles; the
// "Success" line leads to the tap on the dark scene that wins.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L40() {
    using W = Widget;
    LevelScript s{.level = "L40", .first = W::SceneChatAtOnce};
    s.operations = {
        {W::SceneChatAtOnce, "Aside2", {{W::Bottom}}},
        {W::SceneChatAtOnce, "ClickTrigger", {{W::SceneChatAtOnce}}},
        {W::Bottom, "ClickTrigger", {{W::SceneChatAtOnce}}},
        {W::SceneChatAtOnce, "Success", {}, "Success"},
    };
    s.methods = {"Init", "ClickTrigger", "AfterChat", "Success"};
    s.endings = {"Success"};
    s.endingCount = 1;
    return s;
}

}  // namespace tessaly::tools
