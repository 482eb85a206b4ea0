/*
 * Plays a level as fixed timelines: an opening scene, a long interlude that arms the winning
 * ending, and three endings. Init holds input back until Pip is seated and the timer runs.
 * SetL30BambooSkin then plays the panda's removal and the snake's arrival, and its last step sets
 * isSuccess. CilckBamboo reads that flag to pick the win or the early failure, while SetL30Knife
 * leads to a failure whatever the flag says. The endings share m_Ending, whose Begin has to accept
 * an ending before any of its scene plays.
 */
#include "levels/Level30.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

void Play(SoundName clip) {
    SoundManager::Instance()->PlayEffect(clip);
}

}  // namespace

// Each string is the name its member is registered under, separate from the C++ identifier. The
// spelling "CilckBamboo" is part of that name, so correcting it here alone would break whatever
// looks the method up by it.
void Level30::Describe(TypeBuilder<Level30>& t) {
    t.Field("blackMask", &Level30::blackMask)
        .Field("bg1", &Level30::bg1)
        .Field("bamboo", &Level30::bamboo)
        .Field("pole1", &Level30::pole1)
        .Field("pole2", &Level30::pole2)
        .Field("angryMask", &Level30::angryMask)
        .Field("pandaStand", &Level30::pandaStand)
        .Field("arm", &Level30::arm)
        .Field("bambooInHand", &Level30::bambooInHand)
        .Field("pandaFly", &Level30::pandaFly)
        .Field("role0Stand", &Level30::role0Stand)
        .Field("role0Sit", &Level30::role0Sit)
        .Field("role0Shout", &Level30::role0Shout)
        .Field("hitEffect", &Level30::hitEffect)
        .Field("role0Expression_Scare", &Level30::role0Expression_Scare)
        .Field("role0Expression_Dizzy", &Level30::role0Expression_Dizzy)
        .Field("role0Expression_Shy", &Level30::role0Expression_Shy)
        .Field("role0Expression_Angry", &Level30::role0Expression_Angry)
        .Field("boomChatBG", &Level30::boomChatBG)
        .Field("setL30Knife", &Level30::setL30Knife)
        .Field("role0UseKnife", &Level30::role0UseKnife)
        .Field("role0BeBitten", &Level30::role0BeBitten)
        .Field("snakeBit", &Level30::snakeBit)
        .Field("snake", &Level30::snake)
        .Field("knifeInHand", &Level30::knifeInHand)
        .Field("role0Arm", &Level30::role0Arm)
        .Field("role0Down", &Level30::role0Down)
        .Field("snakes", &Level30::snakes)
        .Field("role4Run", &Level30::role4Run)
        .Field("role4Kick", &Level30::role4Kick)
        .Field("role4Stand", &Level30::role4Stand)
        .Field("role4Sit", &Level30::role4Sit)
        .Field("role4Expression_Angry", &Level30::role4Expression_Angry)
        .Field("role4Expression_Scare", &Level30::role4Expression_Scare)
        .Field("basket1", &Level30::basket1)
        .Field("basket2", &Level30::basket2)
        .Field("knife", &Level30::knife)
        .Field("smoke", &Level30::smoke);
    t.Method("Init", &Level30::Init)
        .Method("CilckBamboo", &Level30::CilckBamboo)
        .Method("SetL30BambooSkin", &Level30::SetL30BambooSkin)
        .Method("SetL30Knife", &Level30::SetL30Knife);
}

// Input is held back by making the mask a raycast target, so it takes the taps meant for what lies
// beneath it. With no mask bound, the call does nothing and the level stays tappable.
void Level30::BlockInput(bool on) {
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(on);
}

void Level30::Init() {
    LevelBase::Init();
    BlockInput(true);
    ShowGoalInBag(*this, OpenPuzzle(*this));
    // The panda takes the parasol; Pip, cross, drops onto the grass.
    Sequence seq = OwnedSequence(this);
    // Times are absolute positions in the sequence, so a missing object drops its own tween
    // without shifting the rest. The pole slides from 1.0 to 3.0, and the angry mark starts
    // growing as it arrives.
    if (RectTransform* pole = pole1.Get())
        seq.Insert(1.0, TweenMoveX(*pole, 200, 2.0).SetEase(Ease::Linear));
    if (RectTransform* mark = angryMask.Get()) {
        seq.Insert(3.0, TweenScale(*mark, 1.0f, 0.5).SetEase(Ease::OutBack));
        seq.Insert(3.5, TweenScale(*mark, 0.0f, 0.5).SetEase(Ease::InBack));
    }
    // The mark has shrunk away by now (3.5 + 0.5 = 4.0), so the swap to the second pole follows
    // directly on it.
    seq.InsertCallback(4.0, [this] { ShowInstead(pole1, pole2); });
    // The timer starts in the same step that releases the mask, so the time spent watching the
    // opening is not counted.
    seq.InsertCallback(4.5, [this] {
        Play(SoundName::effect_xiadao);
        ShowInstead(role0Stand, role0Sit);
        ShowInstead(basket1, basket2);
        SetShown(knife, true);
        if (Window_Top* top = m_windowTop.Get()) StartLevelTimer(*this, *top);
        BlockInput(false);
    });
}

void Level30::SetL30BambooSkin() {
    // This timeline swaps the poses and faces the endings also use, so it must not start once an
    // ending is under way.
    if (m_Ending.Begun() || IsEndingUnderway()) return;
    // Stays on for the whole 7.2 seconds; a tap on the bamboo in between would still find
    // isSuccess false and play the failure.
    BlockInput(true);
    ShowInstead(role0Sit, role0Shout);
    if (RectTransform* shout = boomChatBG.Get())
        Owned(TweenScale(*shout, 1.0f, 0.2).SetEase(Ease::OutBack), this);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2.0, [this] {
        if (RectTransform* shout = boomChatBG.Get())
            Owned(TweenScale(*shout, 0.0f, 0.2).SetEase(Ease::InBack), this);
    });
    // The bubble began shrinking at 2.0 and takes 0.2, so it is gone just as the shouting pose
    // changes back to sitting. The run started here takes 1.0 and ends at 3.2, where the kick
    // begins.
    seq.InsertCallback(2.2, [this] {
        ShowInstead(role0Expression_Scare, role0Expression_Shy);
        ShowInstead(role0Shout, role0Sit);
        if (RectTransform* dot = role4Run.Get())
            Owned(TweenMoveX(*dot, -45, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(3.2, [this] {
        Play(SoundName::effect_hit);
        ShowInstead(role4Run, role4Kick);
        ShowInstead(pandaStand, pandaFly);
        if (RectTransform* panda = pandaFly.Get())
            Owned(TweenMove(*panda, {700, -115, 0}, 1.0).SetEase(Ease::InCubic), this);
        if (RectTransform* pole = pole2.Get()) {
            Owned(TweenMove(*pole, {675, -220, 0}, 1.0).SetEase(Ease::InCubic), this);
            // By makes this a full turn relative to the current angle; as an absolute angle, -360
            // would be the same orientation as 0.
            Owned(TweenRotate(*pole, {0, 0, -360}, 1.0, RotateMode::By).SetEase(Ease::InCubic),
                  this);
        }
    });
    // The flights begun at 3.2 last 1.0, so panda and pole are hidden exactly when they land.
    seq.InsertCallback(4.2, [this] {
        SetShown(pandaFly, false);
        ShowInstead(pole2, role4Stand);
        SetShown(role4Kick, false);
    });
    if (RectTransform* s = snake.Get())
        seq.Insert(5.2, TweenMoveY(*s, -590, 1.0).SetEase(Ease::InCubic));
    seq.InsertCallback(6.2, [this] { ShowInstead(role4Expression_Angry, role4Expression_Scare); });
    // From here CilckBamboo takes the winning branch. The knife target becomes tappable only now,
    // after the snake has come down (5.2 to 6.2), because the knife ending replaces that snake.
    seq.InsertCallback(7.2, [this] {
        ShowInstead(role4Stand, role4Sit);
        ShowInstead(role0Expression_Shy, role0Expression_Angry);
        isSuccess = true;
        BlockInput(false);
        if (Image* target = setL30Knife.Get()) target->SetRaycastTarget(true);
    });
}

void Level30::CilckBamboo() {
    // The number chosen here must match the one passed to Award later: with isSuccess false, Begin
    // gets 1 and BambooBonksPip awards 1. A refused Begin leaves the scene untouched.
    if (!m_Ending.Begin(*this, isSuccess ? 0 : 1)) return;
    if (isSuccess)
        BambooSwatsTheSnake();
    else
        BambooBonksPip();
}

void Level30::BambooSwatsTheSnake() {
    Success(1, 1, 8);
    RectTransform* stalk = bamboo.Get();
    Sequence seq = OwnedSequence(this);
    if (stalk) {
        Vector2 at = stalk->AnchoredPosition();
        // Only x jumps to -60; y is kept so that the fall starts from the bamboo's current height.
        stalk->SetAnchoredPosition({-60, at.y});
        seq.Insert(0, TweenMoveY(*stalk, -725, 1.0).SetEase(Ease::InCubic));
        seq.Insert(0, TweenRotate(*stalk, {0, 0, -60}, 1.0).SetEase(Ease::InCubic));
        seq.Insert(1.0, TweenMove(*stalk, {515, -405, 0}, 0.5).SetEase(Ease::Linear));
    }
    seq.InsertCallback(1.0, [] { Play(SoundName::effect_xiu); });
    // The stalk sweeps from 1.0 to 1.5 and the snake joins it at 1.25. Both are hidden at 1.45,
    // when the snake's move ends and the stalk is 0.05 short of its target.
    if (RectTransform* s = snake.Get())
        seq.Insert(1.25, TweenMove(*s, {500, -440, 0}, 0.2).SetEase(Ease::Linear));
    seq.InsertCallback(1.45, [this] {
        m_Ending.Award(*this, 0);
        SetShown(bamboo, false);
        SetShown(snake, false);
    });
    seq.InsertCallback(2.45, [this] {
        if (RectTransform* scene = bg1.Get()) ClosingAnimation(*this, *scene, {375, -450}, -1050);
    });
}

void Level30::BambooBonksPip() {
    // Too early: Pip catches the bamboo and swings it round onto his own head.
    Failed(0, 0, 5);
    Sequence seq = OwnedSequence(this);
    if (RectTransform* stalk = bamboo.Get())
        seq.Insert(0, TweenMoveY(*stalk, -580, 1.0).SetEase(Ease::InCubic));
    // The stalk lands at 1.0 and rests for a second before Pip holds it. The arm's swing then
    // takes 1.0, so the hit sound, the award and the dizzy face at 3.0 fall on its end.
    seq.InsertCallback(2.0, [this] {
        ShowInstead(bamboo, bambooInHand);
        if (RectTransform* a = arm.Get())
            Owned(TweenRotate(*a, {0, 0, 320}, 1.0, RotateMode::By).SetEase(Ease::InCubic), this);
    });
    seq.InsertCallback(3.0, [this] {
        Play(SoundName::effect_hit);
        m_Ending.Award(*this, 1);
        if (Image* bonk = hitEffect.Get()) {
            SetShown(bonk->GetGameObject(), true);
            Owned(TweenScale(bonk->Transform(), 0.8f, 1.0), this);
            Owned(TweenFade(*bonk, 0, 1.0), this);
        }
        // The scared face is still the current one here, since the interlude that replaces it with
        // the shy one also ends by setting isSuccess, which rules this ending out.
        ShowInstead(role0Expression_Scare, role0Expression_Dizzy);
    });
}

void Level30::SetL30Knife() {
    if (!m_Ending.Begin(*this, 2)) return;
    Failed(0, 0, 8);
    SetShown(role0Sit, false);
    if (RectTransform* pip = role0UseKnife.Get()) {
        SetShown(pip->GetGameObject(), true);
        Owned(TweenMoveX(*pip, 93, 1.0).SetEase(Ease::Linear), this);
    }
    Sequence seq = OwnedSequence(this);
    // The walk lasts 1.0, so the bitten pose takes over from the snake as Pip arrives, and his
    // walking figure gives way to the knife in hand.
    seq.InsertCallback(1.0, [this] {
        ShowInstead(snake, role0BeBitten);
        ShowInstead(role0UseKnife, knifeInHand);
    });
    seq.InsertCallback(2.0, [this] {
        for (const Ref<GameObject>& s : snakes) SetShown(s, false);
        if (RectTransform* bite = snakeBit.Get()) {
            SetShown(bite->GetGameObject(), true);
            Owned(TweenMove(*bite, {590, -400, 0}, 0.2).SetEase(Ease::Linear), this);
            Owned(TweenRotate(*bite, {0, 0, -100}, 0.2).SetEase(Ease::Linear), this);
        }
    });
    seq.InsertCallback(3.0, [this] { SetShown(role0Arm, false); });
    if (RectTransform* pip = role0BeBitten.Get())
        seq.Insert(4.0, TweenRotate(*pip, {0, 0, -60}, 1.0).SetEase(Ease::InCubic));
    // The bitten figure starts tipping over at 4.0 and finishes now. The smoke grows and fades
    // over the change to the lying pose, and the award waits for this moment although Failed was
    // called at the start.
    seq.InsertCallback(5.0, [this] {
        m_Ending.Award(*this, 2);
        SetShown(role0BeBitten, false);
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Owned(TweenScale(puff->Transform(), 0.8f, 1.0), this);
            Owned(TweenFade(*puff, 0, 1.0), this);
        }
        SetShown(role0Down, true);
    });
}

}  // namespace tessaly
