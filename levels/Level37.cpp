/*
 * Runs the level as a script: a line of chat may carry an operation id, and AfterChat turns that
 * id into a scene step. ChangeBG opens the phone with AfterChat as its handler, ToPlayGround swaps
 * the phone for the portrait dialogue with the same handler, and the later steps work on that
 * dialogue. The black mask doubles as a shield that catches taps while a step plays, so a step
 * that turns it on has to turn it off.
 */
#include "levels/Level37.h"

#include "engine/tween/TransformTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kReadTime = 2.0;    // the last message stays this long
constexpr double kShrinkTime = 2.0;  // the frame shrinks to nothing
constexpr double kFailedDelay = 2.0;

// Changes who gets the taps, not how the mask looks; a missing mask is passed over.
void CatchInput(Image* mask, bool on) {
    if (mask) mask->SetRaycastTarget(on);
}

}  // namespace

void Level37::Describe(TypeBuilder<Level37>& t) {
    t.Field("blackMask", &Level37::blackMask)
        .Field("bg1Mask", &Level37::bg1Mask)
        .Field("bg2", &Level37::bg2)
        .Field("bg3", &Level37::bg3)
        .Field("bg4", &Level37::bg4);
    t.Method("Init", &Level37::Init)
        .Method("ChangeBG", &Level37::ChangeBG)
        .Method("AfterChat", &Level37::AfterChat);
}

void Level37::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level37::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level37::ChangeBG() {
    Ref<Level37> self = this;
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level37* level = self.Get())
            OpenPhoneChat(*level, level->phone, {.title = "Role8"}, &Level37::AfterChat);
    });
}

void Level37::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    // This refers to the level's own string and is not a copy. Role8Down refreshes the chat info,
    // so id must not be read after a handler has run.
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id, kFailedDelay)) return;
    if (id == "ChangeBGToPlayGround") {
        ToPlayGround();
    } else if (id == "ChangeBGToPark") {
        ToScene(bg3);
    } else if (id == "ChangeBGToSquare") {
        ToScene(bg4);
    } else if (id == OperationIds::kAside1) {
        // One subscription however often the narration opens.
        OpenCenterAside(*this, centerAside, true, &Level37::AfterChat);
    } else if (id == "Role8Down") {
        Role8Down();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level37::ToPlayGround() {
    Ref<Level37> self = this;
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kReadTime);
    seq.AppendCallback([self] {
        Level37* level = self.Get();
        if (!level) return;
        CatchInput(level->blackMask.Get(), true);
        RectTransform* frame = level->bg1Mask.Get();
        Phone* p = level->phone.Get();
        // Without a frame just the shrink is skipped: the dialogue still opens at 2 + 2 = 4 s, and
        // the mask lets taps through again there.
        if (!frame) return;
        if (p) p->Transform().SetParent(frame, true);
        Ref<RectTransform> frameRef = frame;
        TweenSize(*frame, {0, 0}, kShrinkTime).OnComplete([frameRef] {
            SetShown(frameRef.Get(), false);
        });
    });
    seq.AppendInterval(kShrinkTime);
    seq.AppendCallback([self] {
        Level37* level = self.Get();
        if (!level) return;
        // Moves past the line that asked for the playground before the dialogue opens.
        ++chatNumber;
        OpenPortraitDialogue(*level, level->setPainting, &Level37::AfterChat);
        CatchInput(level->blackMask.Get(), false);
    });
}

void Level37::ToScene(const Ref<GameObject>& shown) {
    if (!blackMask.Get()) return;
    Ref<Level37> self = this;
    // Runs while the screen is black, so the portrait's return to upright is not seen. Without a
    // fallen portrait it changes nothing, which lets both scene changes use it.
    auto standUp = [self] {
        Level37* level = self.Get();
        if (!level) return;
        if (Image* fallen = level->m_Fallen.Get())
            fallen->Transform().SetLocalEulerAngles({0, 0, 0});
        level->m_Fallen.Reset();
    };
    ChangePortraitScene(
        *this, setPainting.Get(), *blackMask.Get(),
        {.hide = bg2, .show = shown, .next = NextLine::WithoutRecord, .onBlack = standUp});
}

void Level37::Role8Down() {
    SetPaintingChat* dialogue = setPainting.Get();
    if (!dialogue) return;
    CatchInput(blackMask.Get(), true);
    ShowNextLine(dialogue);
    // The refresh comes after the next line is shown and before PortraitOfLine, so m_Fallen is the
    // portrait of the new line, not of the one that carried the operation.
    RefreshChatInfo();
    Ref<Level37> self = this;
    m_Fallen = PortraitOfLine(dialogue, *this);
    KeelOver(*this, m_Fallen.Get(),
             {.shakeTime = 2, .strength = 3, .vibrato = 15, .linearShake = true, .then = [self] {
                  Level37* level = self.Get();
                  if (!level) return;
                  CatchInput(level->blackMask.Get(), false);
                  ShowNextLine(level->setPainting.Get());
              }});
}

}  // namespace tessaly
