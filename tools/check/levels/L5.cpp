// The checker's model of Level5: the dormitory opening, the phone chat with Dot, then either the
// narration on the darkening mask or the game: its system's lines in the system aside and the
// bubble chat, both running an operation at once, the stand-alone choice panel, the centre
// narration after "Jimmy", and the lines the timelines read into labels and bubbles.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L5() {
    using W = Widget;
    LevelScript s{.level = "L5", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Phone}}});
    ops.push_back({W::Phone, "EnterGame", {{W::MidAside}}});
    ops.push_back({W::Phone, "AsideFade", {{W::MaskAside}}});
    for (OperationRule& r : ChatEndings(W::MaskAside)) ops.push_back(r);
    // The same ids act the same from the system aside and from a bubble, both at once.
    for (W w : {W::MidAside, W::SceneChatAtOnce}) {
        ops.push_back({w, "BoxAppear", {{W::MidAside}}});
        ops.push_back({w, "UseSword", {{W::MidAside}}});
        for (const char* id :
             {"SurpriseEyes", "TakeActionBack", "BearLeave", "MoveToNextBG", "BackToCity"})
            ops.push_back({w, id, {{W::SceneChatAtOnce}}});
        // The ghost fades, and the tap comes back where the line was shown.
        ops.push_back({w, "Dissipation", {{w}}});
        ops.push_back(
            {w,
             "Run",
             {{W::Timeline}, {W::Timeline, 2}, {W::Timeline, 3}, {W::MidAside, 0, 1035}}});
        ops.push_back({w, "QuitGame", {{W::Timeline}}, "QuitGame"});
        ops.push_back({w, "QuitGame2", {{W::Timeline}}, "QuitGame2"});
        ops.push_back({w, "UninstallGame", {{W::Timeline}, {W::Timeline, 2}}, "UninstallGame"});
        for (OperationRule& r : ChatEndings(w)) ops.push_back(r);
    }
    ops.push_back({W::Centre, "QuitGame", {{W::Timeline}}, "QuitGame"});
    s.choices = {
        {"", {{W::Phone, 0}}, nullptr, W::Phone},
        // The panel's clickTrigger, 1 s after the choice: the goto line as a bubble.
        {"", {{W::SceneChatAtOnce, 0}}, nullptr, W::ChoicePanel},
        {"EnterCave", {{W::MidAside, 0}}, nullptr, W::ChoicePanel},
        {"TP", {{W::SceneChatAtOnce, 1}}, nullptr, W::ChoicePanel},
        {"Jimmy", {{W::Timeline, 0}, {W::Centre, 1}}, nullptr, W::ChoicePanel},
        {"Drink", {{W::SceneChatAtOnce, 0}}, nullptr, W::ChoicePanel},
        {"Lurk", {{W::Timeline, 0}, {W::Timeline, 1}}, "Lurk", W::ChoicePanel},
        {"BoxDisappear", {{W::SceneChatAtOnce, 1}}, nullptr, W::ChoicePanel},
        {"Yes", {{W::MidAside, 1}}, nullptr, W::ChoicePanel},
        // The first "No" shows its goto line; a second one jumps to 7400.
        {"No", {{W::MidAside, 0}, {W::MidAside, 0, 7400}}, nullptr, W::ChoicePanel},
        {"KillThePlanner", {{W::Timeline, 0}, {W::SceneChatAtOnce, 1}}, nullptr, W::ChoicePanel},
        {"StepIntoTheTrap", {{W::Timeline, 0}}, "StepIntoTheTrap", W::ChoicePanel},
        {"AttackBear",
         {{W::Timeline, 0}, {W::Timeline, 1}, {W::MidAside, 2}},
         nullptr,
         W::ChoicePanel},
    };
    s.methods = {"Init",         "ChangeBG",    "AfterChat",         "AfterChoice",
                 "ClickTrigger", "AddListener", "ActiveSystemAside", "ClickSyetemAside",
                 "ClickAside",   "CloudAppear", "ShowChoice"};
    s.endings = {"Success",  "Failed1",   "UninstallGame", "Failed2",        "Failed",
                 "QuitGame", "QuitGame2", "Lurk",          "StepIntoTheTrap"};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
