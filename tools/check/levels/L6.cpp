// The checker's model of Level6: the portrait dialogue in the bedroom, the phone with its two
// contacts, the street's bottom narration and scene targets, and the portrait dialogue back
// from the street. Every id the script acts on has its rule here, so the story can use each.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L6() {
    using W = Widget;
    LevelScript s{.level = "L6", .first = W::Portrait};
    auto& ops = s.operations;
    // The banner shows the next line, the dialogue goes on after it.
    ops.push_back({W::Portrait, "AppearMiddle", {{W::Timeline}, {W::Portrait, 2}}});
    ops.push_back(
        {W::Portrait, "Phone", {{.widget = W::Phone, .offset = 0, .rowsFrom = 30, .rowCount = 2}}});
    ops.push_back({W::Portrait, "Cut", {{W::Portrait}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    ops.push_back({W::Phone, "ChangeIntervalTime", {{W::Phone}}});
    ops.push_back({W::Phone,
                   "ChangeTarget",
                   {{.widget = W::Phone, .offset = 0, .rowsFrom = 31, .rowCount = 1}}});
    // Typed and erased, then the narration.
    ops.push_back({W::Phone, "DontSend", {{W::Timeline}, {W::Bottom, 2}}});
    ops.push_back({W::Phone, "ChangeBG", {{W::Bottom}}});
    // The other party answers the narration's next line.
    ops.push_back({W::Bottom, "HideAside2", {{W::Phone}}});
    ops.push_back({W::Bottom, "HideAside3", {{W::Phone, 0, 1041}}});
    // The street: its targets narrate lines 3, 5 and 6 and bring the passer-by at 6000.
    const std::vector<Move> street = {
        {W::Bottom, 0, 3}, {W::Bottom, 0, 5}, {W::Bottom, 0, 6}, {W::Portrait, 0, 6000}};
    ops.push_back({W::Bottom, "HideAside1", street});
    ops.push_back({W::Bottom, "HideAside4", street});
    ops.push_back({W::Bottom, "HideAside5", {{W::Portrait, 0, 1053}}});
    ops.push_back({W::Bottom, "HideAside6", {}});  // the street's targets take over
    // The talk with Ned runs by itself: the data ends it.
    ops.push_back({W::Portrait, "Phone2", {{W::Phone, 0, 1055}}});
    ops.push_back({W::Phone, "AddLeaveNote", {}, "AddLeaveNote"});
    for (W w : {W::Portrait, W::Phone, W::Centre, W::Bottom})
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    // "Aside2" narrates the goto line itself; "Cut" shows the line after it.
    s.choices = {{"", {{W::Portrait, 0}}, nullptr, W::Portrait},
                 {"", {{W::Phone, 0}}, nullptr, W::Phone},
                 {"Aside2", {{W::Bottom, 0}}, nullptr, W::Portrait},
                 {"Cut", {{W::Portrait, 1}}, nullptr, W::Portrait}};
    s.methods = {"Init",
                 "AfterChat",
                 "AfterChoice",
                 "OpenBulletinBoard",
                 "CloseBulletinBoard",
                 "OpenBillBoards",
                 "ActiveSetPainting",
                 "ClickSky",
                 "ClickOther",
                 "SelectHint",
                 "GetHint",
                 "NoticeAppear"};
    s.endings = {"Success", "Failed1", "Failed2", "AddLeaveNote", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
