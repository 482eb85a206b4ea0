// The checker's model of Level3: the portrait dialogue in the dormitory until "ChangeToBG2",
// then the book's own scene: the bubble chat (an operation on the tap after its line), the mid
// aside (an operation at once), the stand-alone choice panel, and the lines the timelines read
// into the shout bubble, the mid aside's text and the bubbles by themselves.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L3() {
    using W = Widget;
    LevelScript s{.level = "L3", .first = W::Portrait};
    auto& ops = s.operations;
    ops.push_back({W::Portrait, "ChangeToBG2", {{W::SceneChat}}});
    // Handed on by a bubble line's next tap.
    for (const char* id : {"ChangeToBG5", "PopUpShows", "MenInBlackLeave", "MMStandUp",
                           "MenInBlackBack", "Surround", "Assassinate", "ChangePadding"})
        ops.push_back({W::SceneChat, id, {{W::SceneChat}}});
    ops.push_back({W::SceneChat, "ChangeChatNumber", {{W::SceneChat, 0, 1033}}});
    ops.push_back({W::SceneChat, "KillLanternMonster", {{W::Timeline}, {W::MidAside, 0, 2310}}});
    ops.push_back({W::SceneChat, "Dead", {}, "Dead"});
    // Run at once from the mid aside.
    ops.push_back({W::MidAside, "LanternMonster", {{W::SceneChat}}});
    ops.push_back({W::MidAside, "StoneDown", {}, "StoneDown"});
    ops.push_back({W::MidAside, "BlurredVision", {{W::Timeline}}, "BlurredVision"});
    // The square again: two bubbles, then the signpost's group from its second row, which the
    // walk from the signpost covers already.
    ops.push_back({W::MidAside, "BackToBG2", {{W::Timeline}, {W::Timeline, 2}}});
    for (W w : {W::SceneChat, W::MidAside}) {
        ops.push_back({w, "Success", {}, "Success"});
        ops.push_back({w, "Failed", {}, "Failed"});
    }
    s.choices = {
        {"", {{W::Portrait, 0}}, nullptr, W::Portrait},
        // The panel's clickTrigger, 1 s after the choice: the goto line as a bubble.
        {"", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
        {"Click", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
        {"Action", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
        {"UsePistol", {{W::SceneChat, 1}}, nullptr, W::ChoicePanel},
        {"YelledLoudly",
         {{W::Timeline, 0, 4000}, {W::SceneChat, 0, 4001}},
         nullptr,
         W::ChoicePanel},
        // Backing away: four lines the timeline shows by itself, then the box in the aside.
        {"Leave",
         {{W::Timeline, 0},
          {W::Timeline, 1},
          {W::Timeline, 2},
          {W::Timeline, 3},
          {W::MidAside, 0, 2310}},
         nullptr,
         W::ChoicePanel},
        // The middle door: its text and Pip's bubble asking again (the door group); the second
        // time 2202 and 2203, the third 2204 and ending 2.
        {"EnterMid",
         {{W::Timeline, 0},
          {W::SceneChat, 1},
          {W::Timeline, 0, 2202},
          {W::SceneChat, 0, 2203},
          {W::Timeline, 0, 2204}},
         "EnterMid",
         W::ChoicePanel},
    };
    for (const char* id :
         {"ChangeToBG3", "ChangeToBG4", "ChangeToBG6", "Open", "UnOpen", "EnterLeft", "EnterRight"})
        s.choices.push_back({id, {{W::MidAside, 0}}, nullptr, W::ChoicePanel});
    // Once Pip has the pistol, the Sleepy Palm's group (L3C30) gains its row.
    s.addedChoices = {{"L3C32", "1", "L3W1126", "UsePistol"}};
    s.methods = {"Init",         "AfterChat",      "AfterChoice",         "ClickTrigger",
                 "AddListener",  "ActiveMidAside", "ClickChangeMidAside", "NoticeAppear",
                 "RemoveNotice", "ShowChoice"};
    s.endings = {"Success", "BlurredVision", "EnterMid", "Dead", "StoneDown", "Failed"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
