/*
 * Takes the level from a dormitory opening to a phone chat and on to a portrait dialogue. The
 * phone and the dialogue both report to AfterChat, which reads the current operation and sends it
 * to an ending, a narration or a private step. The shared chatNumber carries the place in the
 * script from one to the other, so ToExhibition must set it before it opens the dialogue. Steps
 * that run later hold the level by Ref and check it again.
 */
#include "levels/Level34.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

constexpr double kReadTime = 2.0;  // the last message stays this long before the phone drops
constexpr double kDropTime = 0.2;

}  // namespace

void Level34::Describe(TypeBuilder<Level34>& t) {
    t.Field("blackMask", &Level34::blackMask).Field("bg1", &Level34::bg1);
    t.Method("Init", &Level34::Init)
        .Method("ChangeBG", &Level34::ChangeBG)
        .Method("AfterChat", &Level34::AfterChat)
        .Method("AfterChoice", &Level34::AfterChoice);
}

void Level34::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level34::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level34::ChangeBG() {
    Ref<Level34> self = this;
    // The phone gets AfterChat but no AfterChoice; the choice handler is first attached when
    // ToExhibition opens the portrait dialogue.
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level34* level = self.Get())
            OpenPhoneChat(*level, level->phone, {.title = "Role8"}, &Level34::AfterChat);
    });
}

void Level34::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    // A reference, not a copy: Role8Down refreshes the chat info again, so code after the branches
    // must not rely on id still naming this line's operation.
    const std::string& id = chatOperationID;
    // The milestone goes on every success, before the achievement.
    if (id == OperationIds::kSuccess) GAManager::Instance()->PassLevel(kPassedLevels);
    if (RunChatEnding(*this, id)) return;
    if (id == OperationIds::kAside2) {
        // The narration's lines end in "HideAside", which it runs itself: no handler of ours.
        OpenBottomAside(*this, bottomAside);
    } else if (id == "Role2Leave") {
        // The next line waits until the portrait has left, so the callback keeps a Ref rather than
        // the bare pointer, which might not outlast the walk.
        Ref<SetPaintingChat> dialogueRef = dialogue;
        PortraitLeave(*this, FindPortrait(dialogue, PortraitSide::kLeft, "Role2(Clone)"),
                      {.then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
    } else if (id == "Role8Down") {
        Role8Down();
    } else if (id == "ChangeBGToExhibition") {
        ToExhibition();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

// Any id but kCut, the empty one included, returns without touching the dialogue.
void Level34::AfterChoice(std::string choiceOperation) {
    if (choiceOperation != OperationIds::kCut) return;
    if (SetPaintingChat* dialogue = setPainting.Get()) ChoiceCut(*this, *dialogue);
}

void Level34::Role8Down() {
    SetPaintingChat* dialogue = setPainting.Get();
    if (!dialogue) return;
    ShowNextLine(dialogue);
    // Must follow ShowNextLine and precede the portrait lookup: it brings the level's chat info up
    // to the new line, whose speaker is the one to fall.
    RefreshChatInfo();
    // The speaker of the line just shown keels over and stays so.
    KeelOver(*this, PortraitOfLine(dialogue, *this), {});
}

// Serves both the move from the phone and the later one inside the dialogue. The last message
// stays for 2 s, the phone drops until 2.2 s, and only then does the fade begin.
void Level34::ToExhibition() {
    Ref<Level34> self = this;
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kReadTime);
    seq.AppendCallback([self] {
        if (Level34* level = self.Get())
            if (Phone* p = level->phone.Get()) DropPhone(*p, kDropTime);
    });
    // Same length as the drop, so the black does not start while the phone is still moving.
    seq.AppendInterval(kDropTime);
    seq.AppendCallback([self] {
        Level34* level = self.Get();
        if (!level) return;
        // Runs under full black. On a later pass bg1 is already hidden and this changes nothing.
        auto hide = [self] {
            if (Level34* l = self.Get()) SetShown(l->bg1, false);
        };
        // The phone stays, out of view, with its record.
        auto start = [self] {
            Level34* l = self.Get();
            if (!l) return;
            chatNumber = chatNumber == kJumpFrom ? kJumpTo : chatNumber + 1;
            OpenPortraitDialogue(*l, l->setPainting, &Level34::AfterChat, &Level34::AfterChoice);
        };
        FadeOrAtOnce(*level, level->blackMask.Get(), {.onBlack = hide, .onClear = start});
    });
}

}  // namespace tessaly
