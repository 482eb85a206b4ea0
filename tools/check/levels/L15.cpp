// The checker's model of Level15: the dormitory opening, then the phone chat with Leo, with a
// note between two messages and the centre narration.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L15() {
    using W = Widget;
    LevelScript s{.level = "L15", .first = W::Opening};
    auto& ops = s.operations;
    // The line after the opening's last is the first message Pip can send.
    ops.push_back({W::Opening, "-1", {{W::Phone}}});
    // The next line is read into the note; the one after it is the message to send.
    ops.push_back({W::Phone, "PhoneNote", {{W::Timeline}, {W::Phone, 2}}});
    // The narration opens from the phone, and again from its own line on its next page.
    for (W w : {W::Phone, W::Centre}) ops.push_back({w, "Aside1", {{W::Centre}}});
    AddChatEndings(s, {W::Phone, W::Centre});
    s.choices = {{"", {{W::Phone, 0}}, nullptr, W::Phone}};
    s.methods = {"Init", "ActivePhone", "AfterChat", "AfterChoice"};
    return s;
}

}  // namespace tessaly::tools
