// The checker's model of Level12: the portrait dialogue over the lobby, the hall, the street
// and the ice cream parlour, the centre and bottom narration, the one bubble on the black
// screen and the mosquito in the dark, whose timeline reads four lines.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L12() {
    using W = Widget;
    LevelScript s{.level = "L12", .first = W::Portrait};
    auto& ops = s.operations;
    for (const char* id : {"BGDarken", "BGBrighten", "Role7Leave", "ChangeBG3", "ChangeBG4"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "AddChatNumber1", {{W::Portrait, 2}}});
    // The narrations, from the dialogue and from the narrations themselves (their handler is
    // the level's AfterChat).
    for (W w : {W::Portrait, W::Centre, W::Bottom}) {
        for (const char* id : {"Aside1", "Aside3"}) ops.push_back({w, id, {{W::Centre}}});
        ops.push_back({w, "Aside2", {{W::Bottom}}});
    }
    AddChatEndings(s, {W::Portrait, W::Centre, W::Bottom});
    for (W w : {W::Centre, W::Bottom}) ops.push_back({w, "HideAside", {{W::Portrait}}});
    // The black screen: its first line in the bubble, then a tap a line; "ChangeBG2" hands
    // back to the dialogue at the next line.
    ops.push_back({W::Portrait, "ChangeBG1", {{W::BlackScreenBubble}}});
    ops.push_back({W::BlackScreenBubble, "ChangeBG2", {{W::Portrait}}});
    // The mosquito: two bubbles, the black screen's line and the slap, then the dialogue.
    ops.push_back({W::Portrait,
                   "AnimationStart",
                   {{W::Timeline, 1},
                    {W::Timeline, 2},
                    {W::Timeline, 3},
                    {W::Timeline, 4},
                    {W::Portrait, 5}}});
    // A choice's "Aside2" opens the bottom narration on the line after its goto line.
    s.choices = {{"", {{W::Portrait, 0}}}, {"Aside2", {{W::Bottom, 1}}}};
    s.methods = {"Init", "AfterChat", "AfterChoice", "ClickChat", "BoomChatAppear"};
    return s;
}

}  // namespace tessaly::tools
