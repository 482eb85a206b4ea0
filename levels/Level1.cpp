/*
 * Plays the level's three endings as fixed timelines over objects that already stand in the scene.
 * Each SetL4 method first asks BeginEnding for permission, then records its achievement and
 * schedules Failed or Success, and finally lays out callbacks at absolute times that hide one pose
 * and show the next. The poses are shared between the endings, so only one timeline may run.
 * Sequences and tweens are bound to the level, which is why their callbacks can hold a plain
 * pointer to it.
 */
#include "levels/Level1.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/LevelLoops.h"
#include "levelengine/Timing.h"
#include "screens/Window_Bag.h"

namespace tessaly {

namespace {

// The shakes of this level: strength 10, vibrato 40, randomness 90, fading out, linear.
Tween Shake(RectTransform& rect, double seconds) {
    return TweenShakePosition(rect, seconds, 10.0f, 40, 90, true).SetEase(Ease::Linear);
}

Tween TurnBy(RectTransform& rect, float degrees, double seconds) {
    // By adds to the angle the object has now, so turns beyond 360 degrees are really made: 1000
    // degrees is two full turns and 280 more.
    return TweenRotate(rect, {0, 0, degrees}, seconds, RotateMode::By);
}

void Show(const Ref<GameObject>& go, bool shown) {
    SetShown(go.Get(), shown);
}
template <class T>
void Show(const Ref<T>& part, bool shown) {
    // The cast brings the different component types, such as Image and RectTransform, to one
    // SetShown overload. A Ref to a GameObject takes the plain function above instead.
    SetShown(static_cast<Component*>(part.Get()), shown);
}

}  // namespace

void Level1::Describe(TypeBuilder<Level1>& t) {
    // Fields are registered under these exact strings, and their capitals differ: role0 but
    // Role0Scare, deskWithShadow but DeskWithoutShadow.
    t.Field("blackMask", &Level1::blackMask)
        .Field("role0", &Level1::role0)
        .Field("role0Eat1", &Level1::role0Eat1)
        .Field("role0Eat2", &Level1::role0Eat2)
        .Field("Role0Scare", &Level1::Role0Scare)
        .Field("role0Down", &Level1::role0Down)
        .Field("role0Shy", &Level1::role0Shy)
        .Field("scareEffect", &Level1::scareEffect)
        .Field("straw", &Level1::straw)
        .Field("role4", &Level1::role4)
        .Field("role4Throw1", &Level1::role4Throw1)
        .Field("role4Throw2", &Level1::role4Throw2)
        .Field("role4LiftTheTable", &Level1::role4LiftTheTable)
        .Field("role4Angry", &Level1::role4Angry)
        .Field("role4Shy", &Level1::role4Shy)
        .Field("role4Cold", &Level1::role4Cold)
        .Field("coldEffect", &Level1::coldEffect)
        .Field("deskWithShadow", &Level1::deskWithShadow)
        .Field("DeskWithoutShadow", &Level1::DeskWithoutShadow)
        .Field("iceCreamOnTheDesk", &Level1::iceCreamOnTheDesk)
        .Field("iceCreamInTheHand", &Level1::iceCreamInTheHand)
        .Field("iceCreamOnTheHead", &Level1::iceCreamOnTheHead)
        .Field("smoke", &Level1::smoke)
        .Field("love", &Level1::love)
        .Field("role0ToRole4_1", &Level1::role0ToRole4_1)
        .Field("role0ToRole4_2", &Level1::role0ToRole4_2)
        .Field("role4ToRole0_1", &Level1::role4ToRole0_1)
        .Field("role4ToRole0_2", &Level1::role4ToRole0_2);
    t.Method("Init", &Level1::Init)
        .Method("SetL4Straw", &Level1::SetL4Straw)
        .Method("SetL4SpoonWithIceCream1", &Level1::SetL4SpoonWithIceCream1)
        .Method("SetL4SpoonWithIceCream2", &Level1::SetL4SpoonWithIceCream2);
}

void Level1::Init() {
    LevelBase::Init();
    // The bag is only opened: this level never closes it itself.
    ShowGoalInBag(*this, StartPuzzle(*this, false));
    // The mask stays in the scene but no longer catches taps meant for the puzzle beneath it.
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(false);
}

bool Level1::BeginEnding() {
    // Two endings at once would show and hide the same poses against each other, so a later
    // trigger is dropped while one is playing.
    return !IsEndingUnderway();
}

void Level1::SetL4Straw() {
    if (!BeginEnding()) return;
    GetAchieve(2);
    // The ten seconds leave room for the whole scene: its last motions, the spin of the desk and
    // the shake of the scare lines, end at 4.9 + 3.0 = 7.9 s.
    Failed(0, 0, 10);
    Show(straw, true);
    SoundManager::Instance()->PlayEffect(SoundName::effect_straw);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.9, [this] {
        // Speed 0 holds the straw on its current frame until it is hidden at 4.9. The cold look
        // fades in over one second and is complete at 2.9, just when its lines appear.
        if (GameObject* s = straw.Get())
            if (auto* animator = s->GetComponent<FrameAnimator>()) animator->SetSpeed(0);
        if (Image* cold = role4Cold.Get())
            Owned(TweenFade(*cold, 1, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(2.9, [this] {
        if (RectTransform* lines = coldEffect.Get()) {
            SetShown(lines->GetGameObject(), true);
            Owned(Shake(*lines, 2.0), this);
        }
    });
    // The cold lines have shaken for their two seconds by now. The desk that stood still is
    // exchanged for a separate one that can fly.
    seq.InsertCallback(4.9, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_throw);
        Show(straw, false);
        Show(role4, false);
        Show(role4Cold, false);
        Show(deskWithShadow, false);
        Show(role4LiftTheTable, true);
        if (RectTransform* ice = iceCreamOnTheDesk.Get()) {
            Owned(TweenJump(*ice, {-550, 0, 0}, 100, 1, 1.0, TweenSpace::Local), this);
            Owned(TurnBy(*ice, 90, 1.0), this);
        }
        if (RectTransform* desk = DeskWithoutShadow.Get()) {
            SetShown(desk->GetGameObject(), true);
            // The spin runs apart from the moves and lasts through all of them. The moves share
            // the position, so they must follow end to start: up from 4.9 to 5.9, down from 5.9 to
            // 6.4, then the bounce. A longer move would fight the next one.
            Owned(TurnBy(*desk, 1000, 3.0).SetEase(Ease::Linear), this);
            Owned(TweenMove(*desk, {-160, 700, 0}, 1.0, TweenSpace::Local).SetEase(Ease::OutCubic),
                  this);
        }
        Show(role0, false);
        Show(Role0Scare, true);
        if (RectTransform* lines = scareEffect.Get()) {
            SetShown(lines->GetGameObject(), true);
            Owned(Shake(*lines, 3.0), this);
        }
    });
    seq.InsertCallback(5.9, [this] {
        if (RectTransform* desk = DeskWithoutShadow.Get())
            Owned(TweenMove(*desk, {-160, 280, 0}, 0.5, TweenSpace::Local).SetEase(Ease::InCubic),
                  this);
    });
    seq.InsertCallback(6.4, [this] {
        // The fall has just ended, so the crash sound, the new poses and the bounce to the side
        // all fall on the moment of impact.
        SoundManager::Instance()->PlayEffect(SoundName::effect_hitthewall);
        Show(role4LiftTheTable, false);
        Show(role4Angry, true);
        Show(Role0Scare, false);
        Show(role0Down, true);
        if (RectTransform* desk = DeskWithoutShadow.Get())
            Owned(TweenJump(*desk, {-700, 350, 0}, 100, 1, 1.0, TweenSpace::Local)
                      .SetEase(Ease::OutCubic),
                  this);
    });
}

void Level1::SetL4SpoonWithIceCream1() {
    if (!BeginEnding()) return;
    GetAchieve(1);
    // The last motion, the fading smoke, ends at 3.4 s, which leaves the final poses in view
    // before the level fails at 6.
    Failed(0, 0, 6);
    Show(role0, false);
    Show(role0Eat1, true);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [this] {
        Show(role0Eat2, true);
        Show(role0Eat1, false);
        Show(role4Angry, true);
        Show(role4, false);
    });
    seq.InsertCallback(2.0, [this] {
        Show(role0Eat2, false);
        Show(role4Angry, false);
        Show(Role0Scare, true);
        if (RectTransform* lines = scareEffect.Get()) {
            SetShown(lines->GetGameObject(), true);
            Owned(Shake(*lines, 1.0), this);
        }
        Show(role4Throw1, true);
        Show(iceCreamOnTheDesk, false);
        // The wind-up takes until 2.5: ice cream and thrower move together, then hold for 0.2 s
        // before the throw at 2.7.
        if (RectTransform* ice = iceCreamInTheHand.Get()) {
            SetShown(ice->GetGameObject(), true);
            Owned(TweenMove(*ice, {250, -95, 0}, 0.5, TweenSpace::Local), this);
        }
        if (GameObject* thrower = role4Throw1.Get()) {
            RectTransform& rect = thrower->Transform();
            Owned(TweenMoveX(rect, 50, 0.5, TweenSpace::Local).SetEase(Ease::OutCubic), this);
            Owned(TweenRotate(rect, {0, 0, -10}, 0.5).SetEase(Ease::OutCubic), this);
        }
    });
    seq.InsertCallback(2.7, [this] {
        Show(role4Throw1, false);
        if (GameObject* thrower = role4Throw2.Get()) {
            thrower->SetActive(true);
            RectTransform& rect = thrower->Transform();
            Owned(TweenMoveX(rect, 0, 0.3, TweenSpace::Local).SetEase(Ease::InCubic), this);
            // The move and the turn both last 0.3 s, so hooking the pose change to one of them is
            // enough. It comes at 3.0, just after the hit.
            Owned(TweenRotate(rect, {0, 0, 0}, 0.3).SetEase(Ease::InCubic), this)
                .OnComplete([this] {
                    Show(role4Throw2, false);
                    Show(role4Angry, true);
                });
        }
        if (RectTransform* ice = iceCreamInTheHand.Get()) {
            ice->SetLocalEulerAngles({0, 0, 80});
            // The flight ends at 2.7 + 0.2 = 2.9, the time of the next callback, so the flying ice
            // cream vanishes as the one on the head appears. Changing either time alone would
            // leave a gap or show both.
            Owned(TweenMove(*ice, {-20, -45, 0}, 0.2, TweenSpace::Local), this).OnComplete([this] {
                Show(iceCreamInTheHand, false);
                SoundManager::Instance()->PlayEffect(SoundName::effect_hit);
            });
        }
    });
    seq.InsertCallback(2.9, [this] {
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Ref<Image> puffRef = puff;
            // The puff bursts to half size in 0.2 s, then spreads slowly to 0.6 while it fades
            // out. The second stage checks the image again, because it may have gone in the
            // meantime.
            Owned(
                TweenScale(puff->Transform(), Vector3{0.5f, 0.5f, 1}, 0.2).SetEase(Ease::OutCubic),
                this)
                .OnComplete([this, puffRef] {
                    Image* p = puffRef.Get();
                    if (!p) return;
                    Owned(TweenScale(p->Transform(), Vector3{0.6f, 0.6f, 1}, 0.3), this);
                    Owned(TweenFade(*p, 0, 0.3).SetEase(Ease::Linear), this);
                });
        }
        Show(Role0Scare, false);
        Show(role0Down, true);
        Show(iceCreamOnTheHead, true);
    });
}

void Level1::SetL4SpoonWithIceCream2() {
    if (!BeginEnding()) return;
    // The heart queues are filled up front, since StartLoveLoops draws on them at the end of the
    // timeline.
    FillHeartQueues(love, {&loveQue1, &loveQue2, &loveQue3, &loveQue4, &loveQue5});
    GetAchieve(0);
    Success(1, 1, 8);
    Show(role0, false);
    Show(role4, false);
    Show(role0ToRole4_1, true);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [this] {
        Show(role0ToRole4_1, false);
        Show(role0ToRole4_2, true);
    });
    // The resting poses return for one second between the two exchanges, so each side's turn reads
    // as a separate gesture.
    seq.InsertCallback(2.0, [this] {
        Show(role0ToRole4_2, false);
        Show(role0, true);
        Show(role4, true);
    });
    seq.InsertCallback(3.0, [this] {
        Show(role0, false);
        Show(role4, false);
        Show(role4ToRole0_1, true);
    });
    seq.InsertCallback(4.0, [this] {
        Show(role4ToRole0_1, false);
        Show(role4ToRole0_2, true);
    });
    seq.InsertCallback(5.0, [this] {
        Show(role4ToRole0_2, false);
        Show(role0Shy, true);
        Show(role4Shy, true);
        // The hearts start at 5.0 and Success was given 8, so they have about three seconds to
        // play before the level is won.
        StartLoveLoops(this, {&loveQue1, &loveQue2, &loveQue3, &loveQue4, &loveQue5});
    });
}

}  // namespace tessaly
