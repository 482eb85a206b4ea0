/*
 * Moves one story between a portrait dialogue and a phone chat laid over it. Both report back to
 * AfterChat, which first tries the endings and then picks a step by chatOperationID. The timed
 * steps run as sequences owned by the level, and their callbacks look up the level, phone or
 * dialogue again through a Ref, so a part that has gone by then is skipped. chatNumber is the
 * common place in the script: whichever side goes on next continues from it.
 */
#include "levels/Level23.h"

#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kReadTime = 2.0;   // the last message stays this long before the phone drops
constexpr double kDropWait = 1.0;   // after the drop, before the dialogue goes on
constexpr double kSceneWait = 1.0;  // before a scene change starts
constexpr double kPhoneMove = 0.2;
constexpr double kFernAway = 0.5;  // held black after Auntie Fern left

}  // namespace

void Level23::Describe(TypeBuilder<Level23>& t) {
    t.Field("blackMask", &Level23::blackMask).Field("bg1", &Level23::bg1).Field("bg2", &Level23::bg2);
    t.Method("Init", &Level23::Init)
        .Method("ChanegBG", &Level23::ChanegBG)
        .Method("AfterChat", &Level23::AfterChat)
        .Method("AfterChoice", &Level23::AfterChoice);
}

void Level23::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level23::ChanegBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level23::ChanegBG() {
    Ref<Level23> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level23* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level23::AfterChat,
                                 &Level23::AfterChoice);
    });
}

void Level23::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // Endings come first; an id taken here never reaches the level's own branches below.
    if (RunChatEnding(*this, id, kFailedDelay)) return;
    if (id == "Phone") {
        OpenPhone();
    } else if (id == "PhoneDown") {
        PhoneDown();
    } else if (id == "ChangeBG1") {
        ChangeScene(true);
    } else if (id == "ChangeBG2") {
        ChangeScene(false);
    } else if (id == "Role2Leave") {
        Role2Leave();
    } else if (id == "AddChatNumber4") {
        // The jump has to be made before ShowNextLine, which goes on from the new number: at 20,
        // for example, it starts from 24.
        chatNumber += 4;
        ShowNextLine(dialogue);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level23::AfterChoice(std::string) {
    // No choice of this level acts in the level: the dialogue goes on at the goto line.
}

void Level23::OpenPhone() {
    ++chatNumber;
    // Made once; opened again it slides back in, the thread kept, with the line at the chat
    // number waiting to be sent.
    OpenPhoneChat(*this, phone, {.title = "Role8_1"}, &Level23::AfterChat);
    if (SetPaintingChat* dialogue = setPainting.Get()) {
        dialogue->ClearRole();
        dialogue->ClearChatRecord();
    }
}

void Level23::PhoneDown() {
    Ref<Phone> phoneRef = phone;
    Ref<SetPaintingChat> dialogue = setPainting;
    // The phone starts to drop after 2.0 s and is down at 2.2; the dialogue goes on at 3.2, which
    // leaves the portraits a second alone on screen.
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kReadTime);
    seq.AppendCallback([phoneRef] {
        if (Phone* p = phoneRef.Get()) DropPhone(*p, kPhoneMove);
    });
    seq.AppendInterval(kPhoneMove + kDropWait);
    seq.AppendCallback([dialogue] { ShowNextLine(dialogue.Get(), false); });
}

// Both roads wait 1.0 s, drop the phone in 0.2 s and swap the backgrounds on black. They part when
// the screen is clear: with keepPhone the phone slides back with a new line, otherwise the
// dialogue shows its next one.
void Level23::ChangeScene(bool keepPhone) {
    Image* mask = blackMask.Get();
    Ref<Level23> self = this;
    auto swap = [self] {
        Level23* level = self.Get();
        if (!level) return;
        // The phone has already dropped when its record is cleared, so the old messages don't
        // vanish in view.
        if (Phone* p = level->phone.Get()) p->ClearRecord();
        ShowInstead(level->bg1, level->bg2);
    };
    auto goOn = [self, keepPhone] {
        Level23* level = self.Get();
        if (!level) return;
        if (!keepPhone) {
            ShowNextLine(level->setPainting.Get(), false);
            return;
        }
        // The dialogue is not stepped on this road, so the number is moved on by hand and the line
        // read before the phone returns.
        ++chatNumber;
        if (!level->RefreshChatInfo()) return;
        if (Phone* p = level->phone.Get()) {
            p->RefreshMessage("", 0, "");
            ReturnPhone(*p, kPhoneMove);
        }
    };
    // Taps are held from the very start, through the wait and the drop as well as the fade, so
    // none can step the chat while the phone is away.
    if (mask && keepPhone) mask->SetRaycastTarget(true);
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kSceneWait);
    seq.AppendCallback([self] {
        if (Level23* level = self.Get())
            if (Phone* p = level->phone.Get()) DropPhone(*p, kPhoneMove);
    });
    seq.AppendInterval(kPhoneMove);
    seq.AppendCallback([self, mask = Ref<Image>(mask), swap, goOn, keepPhone] {
        Level23* level = self.Get();
        if (!level) return;
        Image* m = mask.Get();
        // Without a mask there is no black to wait for, so the swap and the next line follow each
        // other directly.
        if (!m) {
            swap();
            goOn();
            return;
        }
        FadeSteps steps{.onBlack = swap, .onClear = goOn};
        if (!keepPhone) {
            PlainFade(level, *m, std::move(steps));
            return;
        }
        // The taps come back once the phone is in place again.
        steps.onClear = [goOn, mask, level] {
            // goOn can return early, without a phone to bring back. The release is scheduled
            // outside it, so the mask lets taps through again in that case too.
            goOn();
            DelayCall(level, kPhoneMove, [mask] {
                if (Image* mm = mask.Get()) mm->SetRaycastTarget(false);
            });
        };
        PlainFade(level, *m, std::move(steps));
    });
}

// The scene change hangs on the end of the portrait's exit, so the fade can't cut the walk short.
void Level23::Role2Leave() {
    Ref<Level23> self = this;
    PortraitLeave(
        *this, FindPortrait(setPainting.Get(), PortraitSide::kLeft, "Role2(Clone)"),
        {.then = [self] {
            Level23* level = self.Get();
            if (!level) return;
            Image* mask = level->blackMask.Get();
            // With no fade to hide it, the right portrait is removed at once and the dialogue goes
            // straight on.
            if (!mask) {
                DestroyPortrait(level->setPainting.Get(), PortraitSide::kRight, "Role12(Clone)");
                ShowNextLine(level->setPainting.Get(), false);
                return;
            }
            mask->SetRaycastTarget(true);
            // Ms. Quill goes with the scene only when she was shown.
            ChangePortraitScene(
                *level, level->setPainting.Get(), *mask,
                {.black = true,
                 .holdBlack = kFernAway,
                 .onBlack = [self] {
                     if (Level23* l = self.Get())
                         DestroyPortrait(l->setPainting.Get(), PortraitSide::kRight,
                                         "Role12(Clone)");
                 }});
        }});
}

}  // namespace tessaly
