// The checker's model of Level20: the dormitory opening, the portrait dialogue with the phone
// laid over it, and the game in the scene's own bubbles, where an operation id acts on the tap
// that shows its line.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L20() {
    using W = Widget;
    LevelScript s{.level = "L20", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"Role1Leave", "HangUp", "Cut"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "Phone", {{W::Phone}}});
    ops.push_back({W::Portrait, "ActivePhone", {{W::Phone}}});
    ops.push_back({W::Phone, "ActiveSetPainting", {{W::Portrait}}});
    ops.push_back({W::Phone, "EnterGame", {{W::SceneChatAtOnce}}});
    ops.push_back({W::SceneChatAtOnce, "ChangeBG", {{W::SceneChatAtOnce}}});
    ops.push_back({W::SceneChatAtOnce, "SoulAppear", {}, "SoulAppear"});
    ops.push_back({W::SceneChatAtOnce, "Success", {}, "Success"});
    for (W w : {W::Portrait, W::Phone, W::SceneChatAtOnce}) {
        ops.push_back({w, "Failed1", {}, "Failed1"});
        ops.push_back({w, "Failed", {}, "Failed"});
    }
    s.choices = {{"", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"PhoneCall", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"", {{W::SceneChatAtOnce, 0}}, nullptr, W::ChoicePanel}};
    s.methods = {"Init",         "ChangeBG",   "AfterChat",  "AfterChoice",
                 "ClickTrigger", "ShowChoice", "AddListener"};
    s.endings = {"Success", "Failed1", "SoulAppear", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
