/*
 * Hands the bedroom opening over to a phone chat and then acts on the operation of each row the
 * chat reaches: an ending, the centre narration or a note. ActivePhone must run first, since it
 * opens the phone and connects both handlers to it.
 */
#include "levels/Level15.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kPhoneAfter = 1.0;
constexpr double kMessageAfterNote = 1.0;

}  // namespace

void Level15::Describe(TypeBuilder<Level15>& t) {
    t.Method("Init", &Level15::Init)
        .Method("ActivePhone", &Level15::ActivePhone)
        .Method("AfterChat", &Level15::AfterChat)
        .Method("AfterChoice", &Level15::AfterChoice);
}

void Level15::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level15::ActivePhone);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level15::ActivePhone() {
    // The opening stays under the phone; its chat number already stands on the first message.
    Ref<Level15> self = this;
    // The level may close within this second, so the callback holds a Ref and gives up if it is
    // empty.
    DelayCall(this, kPhoneAfter, [self] {
        Level15* level = self.Get();
        if (!level) return;
        Phone* p = OpenPhoneChat(*level, level->phone, {.title = "Role8_1", .deskY = 0},
                                 &Level15::AfterChat);
        if (p) SubscribeOnce(p->afterChoice, level, &Level15::AfterChoice);
    });
}

void Level15::AfterChat() {
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // Endings are tried first; a row handled there goes no further.
    if (RunChatEnding(*this, id)) return;
    if (id == OperationIds::kAside1) {
        // No portrait dialogue here to record; the handler subscribed once for the level's life.
        OpenCenterAside(*this, centerAside, false, &Level15::AfterChat);
    } else if (id == "PhoneNote") {
        NoteThenMessage();
    }
}

// Uses up two rows after the operation's own: with "PhoneNote" on row 12, row 13 is the note and,
// 1 s later, row 14 is the message. If row 13 cannot be read, nothing is shown and the chat does
// not move on.
void Level15::NoteThenMessage() {
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    Phone* p = phone.Get();
    if (!p) return;
    p->PhoneNote(chatID);
    Ref<Phone> phoneRef = p;
    DelayCall(this, kMessageAfterNote, [phoneRef] {
        Phone* ph = phoneRef.Get();
        if (!ph) return;
        ++chatNumber;
        ph->RefreshMessage("", 0, "");
    });
}

void Level15::AfterChoice(std::string) {}

}  // namespace tessaly
