// The checker's model of Level27: the dormitory opening, the portrait dialogue in the
// hallway, the bottom narration (whose lines only "HideAside" may end: the level takes none
// of them) and the choice cut. The level handles no "Failed": no line may use it.

#include <string_view>

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L27() {
    using W = Widget;
    LevelScript s{.level = "L27", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Bottom, "HideAside", {{W::Portrait}}});
    ops.push_back({W::Portrait, "AddChatNumber2", {{W::Portrait, 3}}});
    for (OperationRule& r : ChatEndings(W::Portrait))
        if (std::string_view(r.id) != "Failed") ops.push_back(r);
    s.choices = {{"", {{W::Portrait, 0}}}, {"Cut", {{W::Portrait, 0}}}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice"};
    s.endings = {"Success", "Failed1", "Failed2"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
