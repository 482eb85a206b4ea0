/*
 * Drives the chat by operation ids, first on the phone opened in Init and then in the portrait
 * dialogue that CloseThePhone opens; both report to AfterChat, which picks the step. setPainting
 * is filled only once the phone has gone, so the scene changes and departures need CloseThePhone
 * to have run first. Steps that play over time hold Refs and look them up when they resume.
 */
#include "levels/Level38.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kReadTime = 2.0;   // the last message stays this long before the phone closes
constexpr double kCloseTime = 0.2;  // the phone's slide down

}  // namespace

void Level38::Describe(TypeBuilder<Level38>& t) {
    t.Field("blackMask", &Level38::blackMask).Field("bg1", &Level38::bg1).Field("bg2", &Level38::bg2);
    t.Method("Init", &Level38::Init).Method("AfterChat", &Level38::AfterChat);
}

void Level38::Init() {
    LevelBase::Init();
    OpenPhoneChat(*this, phone, {.title = "Role5", .first = PhoneFirstStep::Reply},
                  &Level38::AfterChat);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level38::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "ChangeBG1") {
        CloseThePhone();
    } else if (id == "ChangeBG2") {
        ChangeScene(true, false, false);
    } else if (id == "ChangeBG3") {
        ChangeScene(false, true, false);
    } else if (id == OperationIds::kCut) {
        ChangeScene(false, false, true);
    } else if (id == "Role7Leave") {
        Leave("Role7(Clone)");
    } else if (id == "Role12Leave") {
        Leave("Role12(Clone)");
    } else if (id == OperationIds::kAside1) {
        // The narration hands back through its own "HideAside": no handler of ours.
        OpenCenterAside(*this, centerAside, true);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level38::CloseThePhone() {
    Ref<Level38> self = this;
    // The phone starts to close at 2.0 s and the fade begins at 2.0 + 0.2 = 2.2 s, so the slide
    // down is over before the screen darkens.
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kReadTime);
    seq.AppendCallback([self] {
        if (Level38* level = self.Get())
            if (Phone* p = level->phone.Get()) p->Close();
    });
    seq.AppendInterval(kCloseTime);
    seq.AppendCallback([self] {
        Level38* level = self.Get();
        if (!level) return;
        auto hide = [self] {
            if (Level38* l = self.Get()) SetShown(l->bg1, false);
        };
        // Runs once the fade has cleared, or at once without a mask. chatNumber moves on first, so
        // the dialogue opens on the line after the one that closed the phone.
        auto start = [self] {
            Level38* l = self.Get();
            if (!l) return;
            ++chatNumber;
            OpenPortraitDialogue(*l, l->setPainting, &Level38::AfterChat);
        };
        FadeOrAtOnce(*level, level->blackMask.Get(), {.onBlack = hide, .onClear = start});
    });
}

// AfterChat sets exactly one flag per call. With cut alone neither show nor hide is set, and the
// shop stays as it is.
void Level38::ChangeScene(bool showShop, bool hideShop, bool cut) {
    SetPaintingChat* dialogue = setPainting.Get();
    Image* mask = blackMask.Get();
    Ref<SetPaintingChat> dialogueRef = dialogue;
    // Ms. Quill goes with the cut only when she is there.
    auto takeQuill = [dialogueRef, cut] {
        if (cut) DestroyPortrait(dialogueRef.Get(), PortraitSide::kRight, "Role12(Clone)");
    };
    // Without a mask the changes happen at once: the shop, then the portrait, and the next line
    // last.
    if (!mask) {
        if (showShop) SetShown(bg2, true);
        if (hideShop) SetShown(bg2, false);
        takeQuill();
        ShowNextLine(dialogue, false);
        return;
    }
    PortraitSceneChange change{.onBlack = takeQuill};
    if (showShop) change.show = bg2;
    if (hideShop) change.hide = bg2;
    ChangePortraitScene(*this, dialogue, *mask, std::move(change));
}

// Looks on the right side only, by the object's full name, such as Role7(Clone). The next line
// waits until the portrait has left.
void Level38::Leave(const char* portrait) {
    Ref<SetPaintingChat> dialogueRef = setPainting;
    PortraitLeave(*this, FindPortrait(setPainting.Get(), PortraitSide::kRight, portrait),
                  {.then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
}

}  // namespace tessaly
