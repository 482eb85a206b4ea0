// The checker's model of Level24: the dormitory opening, the portrait dialogue with the clothes
// choices, and the dinner in the castle's own two-layer bubble chat, where an operation id acts
// on the tap after its line; the centre narration hands back through "AddChatNumber7".

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L24() {
    using W = Widget;
    LevelScript s{.level = "L24", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    // "AddChatNumberN" on line n shows line n + N + 1 at once.
    ops.push_back({W::SceneChat, "AddChatNumber6", {{W::SceneChat, 7}}});
    ops.push_back({W::SceneChat, "AddChatNumber8", {{W::SceneChat, 9}}});
    // With the vest the next line, without it the one three further.
    ops.push_back({W::SceneChat, "IsVest", {{W::SceneChat}, {W::SceneChat, 4}}});
    ops.push_back({W::SceneChat, "LickingLips", {{W::SceneChat}}});
    ops.push_back({W::SceneChat, "Serving", {{W::SceneChat}}});
    ops.push_back({W::SceneChat, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre, "AddChatNumber7", {{W::SceneChat, 8}}});
    ops.push_back({W::SceneChat, "Eat", {}, "Eat"});
    // Without the shower the line after it shows in Ned's bubble and the level succeeds; after
    // the shower the level fails without achievement.
    ops.push_back({W::SceneChat, "EatRole1", {{W::Timeline}}, "EatRole1"});
    for (W w : {W::Portrait, W::SceneChat, W::Centre}) {
        ops.push_back({w, "Failed1", {}, "Failed1"});
        ops.push_back({w, "Failed", {}, "Failed"});
    }
    s.choices = {{"", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
                 // The clothes panel opens on the stand-alone panel.
                 {"SelectCloth",
                  {{.widget = W::SceneChat, .offset = 0, .rowsFrom = 20, .rowCount = 3}},
                  nullptr,
                  W::Portrait},
                 {"ChangeToBG2", {{W::SceneChat, 0}}, nullptr, W::Portrait}};
    for (const char* id : {"ChangeCloth0", "ChangeCloth1", "ChangeCloth2"})
        s.choices.push_back({id, {{W::SceneChat, 0}}, nullptr, W::ChoicePanel});
    s.methods = {"Init",           "ChangeBG",    "AfterChoice", "ShowChoice",
                 "AddListener",    "ChangeToBG2", "AfterChat",   "ClickTrigger",
                 "ShowExpression", "GirlEyes",    "EatRole1",    "GirlVomiting"};
    s.endings = {"EatRole1", "Failed1", "Eat", "Failed"};
    s.endingCount = 3;
    s.faceCells = true;
    return s;
}

}  // namespace tessaly::tools
