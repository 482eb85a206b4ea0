// The checker's model of Level21: the dormitory opening, then the two-layer bubble chat of the
// common room, where an operation id acts on the tap after its line, with the bottom narration
// handing back through "Hide" and the centre narration telling the good end.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L21() {
    using W = Widget;
    LevelScript s{.level = "L21", .first = W::Opening};
    auto& ops = s.operations;
    // The opening's last line: the chat opens on the line after it.
    ops.push_back({W::Opening, "-1", {{W::SceneChat}}});
    ops.push_back({W::SceneChat, "RoleLeave", {{W::SceneChat}}});
    // "AddChatNumber3" on line n: the next tap shows line n + 4.
    ops.push_back({W::SceneChat, "AddChatNumber3", {{W::SceneChat, 4}}});
    ops.push_back({W::SceneChat, "Aside1", {{W::Centre}}});
    ops.push_back({W::SceneChat, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Bottom, "Hide", {{W::SceneChat}}});
    AddChatEndings(s, {W::SceneChat, W::Centre, W::Bottom});
    s.choices = {{"", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel}};
    s.methods = {"Init",      "ChangeBG",    "ClickTrigger", "ShowExpression",
                 "AfterChat", "AddListener", "ShowChoice"};
    s.faceCells = true;
    return s;
}

}  // namespace tessaly::tools
