// The checker's model of Level16: the two-layer bubble chat over the park bench, where an
// operation id acts on the tap after its line, and the stand-alone choice panel.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L16() {
    using W = Widget;
    LevelScript s{.level = "L16", .first = W::SceneChat};
    auto& ops = s.operations;
    // "AddChatNumberN" on line n shows line n + N + 1 at once.
    ops.push_back({W::SceneChat, "AddChatNumber4", {{W::SceneChat, 5}}});
    ops.push_back({W::SceneChat, "AddChatNumber5", {{W::SceneChat, 6}}});
    ops.push_back({W::SceneChat, "AddChatNumber7", {{W::SceneChat, 8}}});
    ops.push_back({W::SceneChat, "AddChatNumber8", {{W::SceneChat, 9}}});
    // Before the feeder was entered the next tap shows the two choices after the hug; after
    // it, the next line.
    ops.push_back(
        {W::SceneChat,
         "EnterTheFeeder",
         {{W::SceneChat}, {.widget = W::SceneChat, .offset = 0, .rowsFrom = 40, .rowCount = 2}}});
    // The slap shows the next line while the failure is on its way: nothing follows it.
    ops.push_back({W::SceneChat, "Slap", {{W::Timeline}}, "Slap"});
    for (OperationRule& r : ChatEndings(W::SceneChat)) ops.push_back(r);
    s.choices = {{"", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
                 {"EnterTheFeeder", {{W::SceneChat, 1}}, nullptr, W::ChoicePanel}};
    s.methods = {"Init",        "ClickTrigger",  "ShowExpression", "AfterChat",
                 "AddListener", "AddChatNumber", "ShowChoice",     "AfterChoice"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed", "Slap"};
    s.endingCount = 3;
    s.faceCells = true;
    return s;
}

}  // namespace tessaly::tools
