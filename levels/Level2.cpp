/*
 * Plays a portrait dialogue whose lines carry operation ids, then a tapped epilogue. AfterChat
 * takes the tap, reads the current line's id and branches to an ending, a narration, a portrait
 * move or a scene change; most portrait moves then ask for the next line. The third scene change
 * leaves the dialogue for good and starts ClickTrigger, which counts its steps in index. From
 * there the level's own tap area drives the scene: it is switched off at the start of a step and
 * comes back when the step's animation is over.
 */
#include "levels/Level2.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kStepTime = 0.1;   // a portrait's step, a bubble's pop
constexpr double kTextTime = 1.0;   // a final text fading
constexpr double kLeaveTime = 0.5;  // Pip and Dot running off
constexpr float kBehindX = -250;    // a portrait standing behind the speaker

// The portrait comes forward at full opacity, drawn beneath the others of its side, and steps
// behind the speaker.
void StepBehind(LevelBase& level, Image& portrait) {
    GameObject* go = portrait.GetGameObject();
    // In sibling order the first is drawn first, so the others of its side cover it.
    go->SetAsFirstSibling();
    // A fade or move still running on the portrait could otherwise go on changing the alpha and
    // place set below.
    Tweens::Kill(go);
    if (auto* group = portrait.GetComponent<CanvasGroup>()) group->SetAlpha(1);
    Owned(TweenMoveX(portrait.Transform(), kBehindX, kStepTime), &level);
}

}  // namespace

void Level2::Describe(TypeBuilder<Level2>& t) {
    t.Field("AmusementParkBG", &Level2::AmusementParkBG)
        .Field("CoffeeShopBG", &Level2::CoffeeShopBG)
        .Field("AmusementParkBG2", &Level2::AmusementParkBG2)
        .Field("FerrisWheel", &Level2::FerrisWheel)
        .Field("clickTrigger", &Level2::clickTrigger)
        .Field("blackMask", &Level2::blackMask)
        .Field("chat", &Level2::chat)
        .Field("finalTexts", &Level2::finalTexts);
    t.Method("Init", &Level2::Init)
        .Method("AfterChat", &Level2::AfterChat)
        .Method("AfterChoice", &Level2::AfterChoice)
        .Method("ClickTrigger", &Level2::ClickTrigger)
        .Method("Role2Leave", &Level2::Role2Leave)
        .Method("Role4Appear", &Level2::Role4Appear)
        .Method("Role4DisAppear", &Level2::Role4DisAppear)
        .Method("Role0Leave", &Level2::Role0Leave);
}

void Level2::Init() {
    LevelBase::Init();
    // The line after the first takes its speaker's picture from its own portrait id.
    if (SetPaintingChat* dialogue =
            StartPortraitDialogue(*this, setPainting, &Level2::AfterChat, &Level2::AfterChoice))
        dialogue->IsChangeRole();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level2::AfterChat() {
    // The tap stays held while the operation runs; what gives it back depends on the branch, such
    // as the next line or a delayed call.
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // Endings are tried before the level's own ids, and a true result means the id has been used
    // up.
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        // One subscription for the level's life, however often the narration opens.
        OpenCenterAside(*this, centerAside, true, isAddFunc ? nullptr : &Level2::AfterChat);
        isAddFunc = true;
    } else if (id == "Aside2") {
        OpenBottomAside(*this, bottomAside);
    } else if (id == "Role4Appear") {
        // The next line is asked for at once, while the portrait is still stepping. The two
        // leaving moves below differ: they ask for it themselves when their animation is done.
        Role4Appear();
        ShowNextLine(dialogue);
    } else if (id == "Role4Disappear") {
        Role4DisAppear();
        ShowNextLine(dialogue);
    } else if (id == "ChangeRole") {
        // The next tap shows the next line with its speaker's new picture.
        if (dialogue) dialogue->IsChangeRole();
    } else if (id == "Role2Leave") {
        Role2Leave();
    } else if (id == "Role0Leave") {
        Role0Leave();
    } else if (id == "ChangeBG1") {
        ChangeScene(AmusementParkBG.Get(), CoffeeShopBG.Get(), false);
    } else if (id == "ChangeBG2") {
        ChangeScene(CoffeeShopBG.Get(), AmusementParkBG2.Get(), false);
    } else if (id == "ChangeBG3") {
        ChangeScene(AmusementParkBG2.Get(), FerrisWheel.Get(), true);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level2::AfterChoice(std::string choiceOperationID) {
    // Both calls of a choice with an id (with it, then without) take the tap and read the line.
    HoldPortraitTap(setPainting.Get());
    RefreshChatInfo();
    // isAddFunc is left alone here, so a later "Aside1" from the chat still subscribes its
    // handler. The cast gives the null the handler's type, which a bare nullptr does not carry.
    if (choiceOperationID == "Aside1") {
        // The narration opens on the choice's goto line, with no handler of its own.
        OpenCenterAside(*this, centerAside, true, static_cast<void (Level2::*)()>(nullptr), false);
    }
}

// The scenes form a chain, each change hiding what the one before it showed: park, coffee shop,
// second park, Ferris wheel. The last sets toEpilogue.
void Level2::ChangeScene(GameObject* hide, GameObject* show, bool toEpilogue) {
    Image* mask = blackMask.Get();
    if (!mask) return;
    PortraitSceneChange change{.hide = hide, .show = show};
    if (toEpilogue) {
        // The portrait dialogue stays on screen, untappable: the epilogue takes over.
        change.holdBlack = 1.0;
        change.next = NextLine::None;
        Ref<Level2> self = this;
        // Its speakers are gone: their name labels go with them, so no name hangs over the
        // night sky of the epilogue.
        change.onBlack = [self] {
            Level2* level = self.Get();
            if (SetPaintingChat* dialogue = level ? level->setPainting.Get() : nullptr)
                for (const Ref<Text>& name : dialogue->roleName)
                    if (Text* label = name.Get()) SetShown(label->GetGameObject(), false);
        };
        change.onClear = [self] {
            if (Level2* level = self.Get()) {
                // ClickTrigger is called here as step 0, without a tap, and switches this target
                // off again straight away. The first real tap is caught once the first bubble has
                // popped.
                if (Image* tap = level->clickTrigger.Get()) tap->SetRaycastTarget(true);
                level->ClickTrigger();
            }
        };
    }
    ChangePortraitScene(*this, setPainting.Get(), *mask, std::move(change));
}

// Steps 0 to 2 pop the bubbles one after another, 3 to 5 fade in texts 0 to 2, 6 swaps those three
// for text 3, and 7 wins. The last step does not arm the tap again, so nothing follows it.
void Level2::ClickTrigger() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
    // Off before the step is counted: a quick second tap would otherwise skip ahead while the
    // animation is running.
    if (Image* tap = clickTrigger.Get()) tap->SetRaycastTarget(false);
    const int n = ++index;
    // An index outside the list gives null, and scale and fade skip a null, so a shorter list
    // loses a picture but not the step or its tap.
    auto bubble = [this](int i) -> RectTransform* {
        return i >= 0 && static_cast<size_t>(i) < chat.size() ? chat[static_cast<size_t>(i)].Get()
                                                              : nullptr;
    };
    auto text = [this](int i) -> Text* {
        return i >= 0 && static_cast<size_t>(i) < finalTexts.size()
                   ? finalTexts[static_cast<size_t>(i)].Get()
                   : nullptr;
    };
    auto scale = [this](RectTransform* b, float to) {
        if (b) Owned(TweenScale(*b, to, kStepTime), this);
    };
    auto fade = [this](Text* t, float to) {
        if (t) Owned(TweenFade(*t, to, kTextTime), this);
    };
    if (n == 0) {
        scale(bubble(0), 1);
        ArmEpilogueTap(kStepTime);
    } else if (n <= 2) {
        // Step 1 shrinks bubble 0 and grows bubble 1; step 2 does the same with 1 and 2.
        scale(bubble(n - 1), 0);
        scale(bubble(n), 1);
        ArmEpilogueTap(kStepTime);
    } else if (n == 3) {
        scale(bubble(2), 0);
        fade(text(0), 1);
        ArmEpilogueTap(kTextTime);
    } else if (n <= 5) {
        // Texts lag the steps by three: step 4 brings text 1, step 5 text 2. The earlier ones stay
        // on screen.
        fade(text(n - 3), 1);
        ArmEpilogueTap(kTextTime);
    } else if (n == 6) {
        for (int i : {2, 1, 0}) fade(text(i), 0);
        // Held as a Ref because it is used a second later, after the other three have faded out.
        // The tap waits two fades, one out and one in.
        Ref<Text> last = text(3);
        DelayCall(this, kTextTime, [fade, last] { fade(last.Get(), 1); });
        ArmEpilogueTap(2 * kTextTime);
    } else if (n == kLastEpilogueStep) {
        GetAchieve(0);
        Success(1, 1, 0);
    }
}

void Level2::ArmEpilogueTap(double seconds) {
    Ref<Image> tap = clickTrigger;
    DelayCall(this, seconds, [tap] {
        if (Image* t = tap.Get()) t->SetRaycastTarget(true);
    });
}

// The next line waits for the portrait to be gone, so the new speaker does not talk over the exit.
void Level2::Role2Leave() {
    Ref<SetPaintingChat> dialogue = setPainting;
    PortraitLeave(*this, FindPortrait(setPainting.Get(), PortraitSide::kRight, "Role2_2(Clone)"),
                  {.then = [dialogue] { ShowNextLine(dialogue.Get()); }});
}

void Level2::Role4Appear() {
    SetPaintingChat* dialogue = setPainting.Get();
    if (Image* dot = FindPortrait(dialogue, PortraitSide::kRight, "Role4(Clone)"))
        StepBehind(*this, *dot);
    Ref<SetPaintingChat> dialogueRef = dialogue;
    // The dialogue's own tap comes back after the step time even when no portrait was found, since
    // the delay does not depend on it.
    DelayCall(this, kStepTime, [dialogueRef] {
        if (SetPaintingChat* d = dialogueRef.Get())
            if (Image* tap = d->clickTrigger.Get()) tap->SetRaycastTarget(true);
    });
}

// Undoes the x of StepBehind, from -250 back to 0; the portrait stays active at full opacity.
void Level2::Role4DisAppear() {
    if (Image* dot = FindPortrait(setPainting.Get(), PortraitSide::kRight, "Role4(Clone)"))
        Owned(TweenMoveX(dot->Transform(), 0, kStepTime), this);
}

void Level2::Role0Leave() {
    SetPaintingChat* dialogue = setPainting.Get();
    Ref<Image> pip = FindPortrait(dialogue, PortraitSide::kRight, "Role0(Clone)");
    Ref<Image> dot = FindPortrait(dialogue, PortraitSide::kRight, "Role4(Clone)");
    if (Image* p = pip.Get()) StepBehind(*this, *p);
    Ref<SetPaintingChat> dialogueRef = dialogue;
    // Pip steps in beside Dot and they stand for a second. Both run from 1.0 to 1.5, then Dot is
    // hidden and the next line follows. The intervals run even with a portrait missing, so the
    // dialogue still goes on.
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(1.0);
    seq.AppendCallback([this, pip, dot] {
        // InBack draws the portraits slightly the wrong way before they set off, like a run-up.
        for (const Ref<Image>& who : {pip, dot})
            if (Image* p = who.Get())
                Owned(TweenMoveX(p->Transform(), 0, kLeaveTime).SetEase(Ease::InBack), this);
    });
    seq.AppendInterval(kLeaveTime);
    seq.AppendCallback([dot, dialogueRef] {
        SetShown(dot.Get(), false);
        ShowNextLine(dialogueRef.Get());
    });
}

}  // namespace tessaly
