// The checker's model of Level11: the phone from the start, the friend request and its
// refusals, the call into the portrait dialogue, the centre narration that brings the phone's
// choices, the portrait line shown for a second, and the bottom narration.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L11() {
    using W = Widget;
    LevelScript s{.level = "L11", .first = W::Phone};
    auto& ops = s.operations;
    // Accepted: the chat with Leo from 1012; refused: his answers, 100 lines apart.
    ops.push_back(
        {W::Phone,
         "AddFriend",
         {{W::Phone, 0, 1012}, {W::Phone, 0, 4000}, {W::Phone, 0, 4100}, {W::Phone, 0, 4200}}});
    ops.push_back({W::Phone, "PhoneCall", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Phone, "Aside1", {{W::Centre}}});
    ops.push_back({W::Centre,
                   "ShowChoice",
                   {{.widget = W::Phone, .offset = 0, .rowsFrom = 40, .rowCount = 4}}});
    // A portrait line for a second, then the next line back in the phone.
    ops.push_back({W::Phone, "ActiveSetPainting", {{W::Timeline}, {W::Phone, 2}}});
    ops.push_back({W::Phone, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Phone, "DeleteFriend", {}, "DeleteFriend"});
    ops.push_back({W::Phone, "PhoneNote", {}, "PhoneNote"});
    for (W w : {W::Phone, W::Portrait, W::Centre, W::Bottom})
        for (OperationRule& r : ChatEndings(w))
            if (std::string(r.id) != "Failed2") ops.push_back(r);
    s.choices = {{"", {{W::Phone, 0}}, nullptr, W::Phone}};
    s.methods = {"Init", "AfterChat", "AfterChoice", "Yes", "No", "AnswerTheCall"};
    s.endings = {"Success", "Failed1", "DeleteFriend", "Failed", "PhoneNote"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
