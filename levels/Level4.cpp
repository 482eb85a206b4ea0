/*
 * Plays a timed street walk on one main sequence and lets a few flags decide how it ends. ChangeBG
 * builds seqMain, whose callbacks bring up the street, start the timer and the scroll, and later
 * consult hasMonster, m_MonsterCame and withUmbrella to choose what happens. CloseWindow and
 * UseUmbrella change those flags while the walk runs. TimeFinish, WallEnding and ThrowEnding
 * compete for m_Ending, and one that fails to claim it does nothing. The sequences capture `this`
 * directly and are gathered in m_Timelines, so that OnClose can stop them.
 */
#include "levels/Level4.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

// The walk: the street scrolls this far over this long while the timer turns.
constexpr float kStreetEndX = -750;
// The scroll starts at second 6 of the walk, so left alone it ends at 31, or at 34 when the
// monster holds it for 3 s.
constexpr double kStreetTime = 25;
// The dummy falls this long after the walk began: later when the monster paused it.
constexpr double kFallPlain = 26;
// By second 26 a plain walk has scrolled for 20 s; with the monster's pause, second 28 comes after
// 19 s of scrolling.
constexpr double kFallAfterMonster = 28;
// Closing the window before this second cancels the visit; from then on it is too late.
constexpr double kMonsterAt = 15;
// A fall without the umbrella ends the level this much later.
constexpr double kFallToEnding = 1.5;

// Relative turn: 360 is a full spin, and opposite turns cancel out whatever the starting angle.
Tween TurnBy(RectTransform& rect, float degrees, double seconds) {
    return TweenRotate(rect, {0, 0, degrees}, seconds, RotateMode::By);
}

// Absolute turn: it ends at the given angle wherever the rect stood before.
Tween TurnTo(RectTransform& rect, float degrees, double seconds) {
    return TweenRotate(rect, {0, 0, degrees}, seconds);
}

void PlayEffect(SoundName name) {
    SoundManager::Instance()->PlayEffect(name);
}

}  // namespace

void Level4::Describe(TypeBuilder<Level4>& t) {
    t.Field("blackMask", &Level4::blackMask)
        .Field("bg1", &Level4::bg1)
        .Field("bg2", &Level4::bg2)
        .Field("closedWindow", &Level4::closedWindow)
        .Field("openedWindow", &Level4::openedWindow)
        .Field("closeWindowEffect", &Level4::closeWindowEffect)
        .Field("windowOpen", &Level4::windowOpen)
        .Field("monster", &Level4::monster)
        .Field("monsterDown", &Level4::monsterDown)
        .Field("umbrella", &Level4::umbrella)
        .Field("getL4Umbrella", &Level4::getL4Umbrella)
        .Field("monsterAppearEffect", &Level4::monsterAppearEffect)
        .Field("brokenEffect", &Level4::brokenEffect)
        .Field("role0Fly", &Level4::role0Fly)
        .Field("role0InWall", &Level4::role0InWall)
        .Field("role0Down", &Level4::role0Down)
        .Field("smoke", &Level4::smoke)
        .Field("dummy", &Level4::dummy)
        .Field("role0", &Level4::role0)
        .Field("role0Body", &Level4::role0Body)
        .Field("role0BodyWithUmbrella", &Level4::role0BodyWithUmbrella)
        .Field("role0Leg", &Level4::role0Leg)
        .Field("role4", &Level4::role4)
        .Field("role4Leg", &Level4::role4Leg)
        .Field("role4Scare", &Level4::role4Scare)
        .Field("role4Transform", &Level4::role4Transform)
        .Field("role4Pick", &Level4::role4Pick)
        .Field("role4Throw", &Level4::role4Throw)
        .Field("role0Fly2", &Level4::role0Fly2)
        .Field("role0InHole", &Level4::role0InHole)
        .Field("bg3", &Level4::bg3);
    // The scene binds CloseWindow and UseUmbrella through these names, so the strings have to stay
    // in step with it.
    t.Method("Init", &Level4::Init)
        .Method("ChangeBG", &Level4::ChangeBG)
        .Method("CloseWindow", &Level4::CloseWindow)
        .Method("UseUmbrella", &Level4::UseUmbrella)
        .Method("StopMove", &Level4::StopMove)
        .Method("GoOn", &Level4::GoOn);
}

void Level4::Init() {
    LevelBase::Init();
    if (SetPaintingChat* chat = LoadPrefab(setPainting, "SetPaintingChat")) {
        chat->Init();
        // The level has no AfterChat: the opening's first operation line starts the walk.
        chat->afterChat.Add(this, &Level4::ChangeBG);
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level4::OnClose() {
    // The callbacks use `this` and the scene's objects, so they are stopped before the base class
    // closes the level.
    seqMain.Kill();
    m_Timelines.KillAll();
    LevelBase::OnClose();
}

void Level4::ChangeBG() {
    if (SetPaintingChat* chat = setPainting.Get())
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
    // Checked after the tap area is shut, so a repeated call still shuts it but cannot build a
    // second walk.
    if (m_Walking) return;
    m_Walking = true;
    if (SystemButton* button = systemButton.Get()) button->OnClose();

    seqMain = m_Timelines.Add(OwnedSequence(this));
    // The mask is black at second 2, a second before the scenes are swapped, and it catches taps
    // from here until second 6.
    seqMain.InsertCallback(1, [this] {
        if (Image* mask = blackMask.Get()) {
            mask->SetRaycastTarget(true);
            Owned(TweenFade(*mask, 1, 1.0), this);
        }
    });
    // The fade back starts in the same callback as the swap, while the mask is still opaque, so
    // the change of scene is not seen.
    seqMain.InsertCallback(3, [this] {
        if (Image* mask = blackMask.Get()) Owned(TweenFade(*mask, 0, 1.0), this);
        SetShown(setPainting, false);
        SetShown(bg1, false);
        SetShown(bg2, true);
        OpenPuzzle(*this);
        ShowGoalInBag(*this, m_WindowBag.Get());
    });
    // From() makes the given x the start and the placed position the end. The walk-in lasts from
    // second 4 to 6 and ends just as the timer and the scroll begin.
    seqMain.InsertCallback(4, [this] {
        // Both walk in from the left to their places in the scene.
        if (RectTransform* pip = role0.Get()) {
            SetShown(pip->GetGameObject(), true);
            m_Timelines.Add(Owned(TweenMoveX(*pip, -550, 2.0).From().SetEase(Ease::Linear), this));
        }
        if (RectTransform* dot = role4.Get()) {
            SetShown(dot->GetGameObject(), true);
            m_Timelines.Add(Owned(TweenMoveX(*dot, -720, 2.0).From().SetEase(Ease::Linear), this));
        }
    });
    // Timer and scroll start together, and their handles are kept so that StopMove and GoOn can
    // hold and release them as a pair.
    seqMain.InsertCallback(6, [this] {
        if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(false);
        if (Window_Top* top = m_windowTop.Get()) m_Timer = StartLevelTimer(*this, *top);
        if (RectTransform* street = bg2.Get())
            m_Scroll = m_Timelines.Add(
                Owned(TweenMoveX(*street, FittedX(kStreetEndX), kStreetTime).SetEase(Ease::Linear),
                      this));
    });
    // hasMonster is read when this second comes, so a window closed at any time before it counts.
    seqMain.InsertCallback(kMonsterAt, [this] {
        if (hasMonster) MonsterComes();
    });
    // Both fall times are scheduled up front because the visit is decided later, at second 15.
    // m_MonsterCame is settled by then and lets one of the two callbacks through.
    seqMain.InsertCallback(kFallPlain, [this] {
        if (!m_MonsterCame) DummyFalls();
    });
    seqMain.InsertCallback(kFallAfterMonster, [this] {
        if (m_MonsterCame) DummyFalls();
    });
}

void Level4::MonsterComes() {
    if (m_Ending.Begun() || IsEndingUnderway()) return;  // a short timer may have won already
    // From here CloseWindow does nothing, and hasMonster stays true, which later sends a fall
    // without the umbrella to WallEnding.
    m_MonsterCame = true;
    if (GameObject* window = openedWindow.Get())
        if (auto* image = window->GetComponent<Image>()) image->SetRaycastTarget(false);
    SetShown(monster, true);
    SetShown(monsterAppearEffect, true);
    StopMove();
    PlayEffect(SoundName::effect_xiadao);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    // The face sinks and the flash fades from second 2 to 3 of this sequence, and the walk resumes
    // as they finish. The whole pause runs from second 15 to 18 of the main sequence.
    seq.InsertCallback(2, [this] {
        if (Image* face = monster.Get()) {
            Owned(TweenMoveY(face->Transform(), -290, 1.0).SetEase(Ease::Linear), this);
            Owned(TweenFill(*face, 0, 1.0).SetEase(Ease::Linear), this);
        }
        if (Image* flash = monsterAppearEffect.Get())
            Owned(TweenFade(*flash, 0, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(3, [this] { GoOn(); });
}

// Holds the timer, the scroll and the legs, but not seqMain, whose clock keeps counting; that is
// why the fall has a later time after a visit. DummyFalls uses it too, and there the held timer
// cannot run out while the ending is on its way.
void Level4::StopMove() {
    m_Timer.Pause();
    m_Scroll.Pause();
    SetShown(role4, false);
    SetShown(role4Scare, true);
    if (FrameAnimator* legs = role0Leg.Get()) legs->SetSpeed(0);
}

// Undoes StopMove step by step; whatever is added to one belongs in the other.
void Level4::GoOn() {
    m_Timer.Play();
    m_Scroll.Play();
    SetShown(role4, true);
    SetShown(role4Scare, false);
    if (FrameAnimator* legs = role0Leg.Get()) legs->SetSpeed(1);
}

void Level4::DummyFalls() {
    // Once the level is won (a short timer can end before the fall) nothing falls any more:
    // the walkers are gone, and a failure after the win must never be awarded.
    if (m_Ending.Begun() || IsEndingUnderway()) return;
    if (Image* doll = dummy.Get()) {
        RectTransform& rect = doll->Transform();
        Ref<RectTransform> rectRef = &rect;
        Sequence drop = m_Timelines.Add(OwnedSequence(this));
        // The doll is revealed and drops in the same 0.2 s, then tilts by -10 degrees in 0.5 s, so
        // the swing starts after 0.7 s.
        drop.Append(TweenFill(*doll, 1, 0.2));
        drop.Join(TweenMoveY(rect, 548, 0.2).SetEase(Ease::OutBounce));
        drop.Append(TurnBy(rect, -10, 0.5));
        // The endless swing gets a sequence of its own, begun once the drop is over. It turns by
        // +10 and then -10, which sums to zero, so the doll does not creep away from its tilt over
        // many loops.
        drop.AppendCallback([this, rectRef] {
            RectTransform* r = rectRef.Get();
            if (!r) return;
            Sequence swing = m_Timelines.Add(OwnedSequence(this));
            swing.SetLoops(-1, LoopType::Restart);
            swing.Append(TurnBy(*r, 10, 1.0).SetEase(Ease::Linear));
            swing.Append(TurnBy(*r, -10, 1.0).SetEase(Ease::Linear));
        });
    }
    // The umbrella lets the doll drop and swing, but the walk is not stopped and the timer can
    // still run out. The flag is read at this moment, so raising the umbrella afterwards does not
    // help.
    if (withUmbrella) return;
    PlayEffect(SoundName::effect_xiadao);
    failedSeq = m_Timelines.Add(OwnedSequence(this));
    StopMove();
    // By now hasMonster tells whether the window was left open: CloseWindow cannot clear it after
    // a visit, and without a visit it was already false at second 15.
    failedSeq.InsertCallback(kFallToEnding, [this] {
        if (hasMonster)
            WallEnding();
        else
            ThrowEnding();
    });
}

void Level4::WallEnding() {
    // The claim comes first, so that a level already ended is neither failed nor animated again.
    if (!m_Ending.Begin(*this, 1)) return;
    Failed(0, 0, 6);
    PlayEffect(SoundName::effect_ha);
    SetShown(role4Transform, true);
    SetShown(role4Scare, false);
    SetShown(role0, false);
    if (RectTransform* fly = role0Fly.Get()) {
        SetShown(fly->GetGameObject(), true);
        Owned(TweenMove(*fly, {611, 70, 0}, 0.8).SetEase(Ease::InQuart), this);
    }
    if (Image* doll = dummy.Get()) {
        RectTransform& rect = doll->Transform();
        // Relative turns from the old swing would otherwise add to the new spin. The pivot then
        // moves to the centre so that the doll spins about its middle.
        Tweens::Kill(&rect);  // the swing stops: the dummy is kicked away
        rect.SetPivot({0.5f, 0.5f});
        Owned(TweenMove(rect, {1300, 360, 0}, 2.0).SetEase(Ease::Linear), this);
        Owned(TurnBy(rect, 360, 2.0).SetEase(Ease::Linear), this);
    }
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    // The flight above takes 0.8 s, so the sound, the swap of pictures and the cracks come at the
    // moment of impact.
    seq.InsertCallback(0.8, [this] {
        PlayEffect(SoundName::effect_hitthewall);
        SetShown(role0Fly, false);
        SetShown(role0InWall, true);
        SetShown(brokenEffect, true);
    });
    // After half a second in the wall he slides down for 1 s, reaching the ground at 2.3, when the
    // next callback swaps in the fallen picture.
    seq.InsertCallback(1.3, [this] {
        if (RectTransform* wall = role0InWall.Get()) {
            Owned(TweenMoveY(*wall, -150, 1.0).SetEase(Ease::InQuart), this);
            Owned(TurnBy(*wall, 75, 1.0).SetEase(Ease::InQuart), this);
        }
    });
    seq.InsertCallback(2.3, [this] {
        SetShown(role0Down, true);
        SetShown(role0InWall, false);
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Owned(TweenScale(puff->Transform(), 2.0f, 2.0), this);
            Owned(TweenFade(*puff, 0, 2.0), this);
        }
    });
    // The smoke starts at 2.3 and lasts 2 s, so the award waits until it has cleared.
    seq.InsertCallback(4.3, [this] { m_Ending.Award(*this, 1); });
}

void Level4::ThrowEnding() {
    if (!m_Ending.Begin(*this, 2)) return;
    Failed(0, 0, 5.5f);
    SetShown(role0, false);
    SetShown(role4Scare, false);
    // The lift tilts to 10 degrees by 0.5 s and the next callback swings it back to 0 by 1.0 s,
    // when the throw takes over.
    if (Image* pick = role4Pick.Get()) {
        SetShown(pick->GetGameObject(), true);
        Owned(TurnTo(pick->Transform(), 10, 0.5), this);
    }
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(0.5, [this] {
        if (Image* pick = role4Pick.Get())
            Owned(TurnTo(pick->Transform(), 0, 0.5).SetEase(Ease::InQuart), this);
    });
    // The pick picture turns transparent, its object left active, in the same callback that shows
    // the throw, so there is no gap between the two poses.
    seq.InsertCallback(1.0, [this] {
        if (Image* pick = role4Pick.Get()) pick->SetColor({1, 1, 1, 0});
        SetShown(role4Throw, true);
        if (RectTransform* fly = role0Fly2.Get()) {
            Owned(TweenMove(*fly, {504, 561, 0}, 0.7).SetEase(Ease::Linear), this);
            Owned(TurnTo(*fly, 0, 0.7).SetEase(Ease::Linear), this);
        }
    });
    // The doll is knocked upwards 0.2 s before the first flight ends at 1.7. This tween moves y
    // alone, so the swing can go on turning the doll meanwhile.
    seq.InsertCallback(1.5, [this] {
        if (Image* doll = dummy.Get())
            Owned(TweenMoveY(doll->Transform(), 890, 0.5).SetEase(Ease::Linear), this);
        PlayEffect(SoundName::effect_hitthewall);
    });
    // A second, shorter leg carries him from 1.7 to 2.0, when the flying figure is replaced by the
    // one in the hole.
    seq.InsertCallback(1.7, [this] {
        if (RectTransform* fly = role0Fly2.Get()) Owned(TweenMove(*fly, {480, 676, 0}, 0.3), this);
    });
    seq.InsertCallback(2.0, [this] {
        SetShown(role0Fly2, false);
        SetShown(role0InHole, true);
        m_Ending.Award(*this, 2);
    });
}

void Level4::CloseWindow() {
    // A second closing, or one after the monster has looked out, is ignored.
    if (!hasMonster || m_MonsterCame) return;
    // Cleared at once and not with the delayed pictures, so closing the window just before second
    // 15 still keeps the monster away.
    hasMonster = false;
    SetShown(closedWindow, true);
    SetShown(openedWindow, false);
    SetShown(closeWindowEffect, true);
    PlayEffect(SoundName::effect_closedoor);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1.0, [this] {
        SetShown(monsterDown, true);
        SetShown(umbrella, true);
        if (FrameAnimator* rattle = windowOpen.Get()) {
            rattle->SetEnabled(true);
            rattle->SetBool("IsPlay", true);
        }
        if (Image* flash = closeWindowEffect.Get()) Owned(TweenFade(*flash, 0, 0.5), this);
    });
    // The umbrella shows at 1.0 s but its image takes taps from 1.3 s on.
    seq.InsertCallback(1.3, [this] {
        if (Image* pick = getL4Umbrella.Get()) pick->SetRaycastTarget(true);
    });
}

void Level4::UseUmbrella() {
    // Nothing moves here; DummyFalls reads the flag once, so it has to be set before the fall
    // begins.
    withUmbrella = true;
}

void Level4::TimeFinish() {
    // The main sequence is not killed by the win, so MonsterComes and DummyFalls ask m_Ending
    // before they act.
    if (!m_Ending.Begin(*this, 0)) return;
    GAManager::Instance()->PassLevel(5);
    Success(1, 1, 6);
    // Awarded at once, while the failing endings award after their animation.
    m_Ending.Award(*this, 0);
    // Home: the pair walks off the right of the screen, at every shape.
    if (RectTransform* pip = role0.Get())
        Owned(TweenMoveX(*pip, FittedX(750), 2.0).SetEase(Ease::Linear), this);
    if (RectTransform* dot = role4.Get())
        Owned(TweenMoveX(*dot, FittedX(570), 2.0).SetEase(Ease::Linear), this);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    // The closing pan waits for the 2 s walk-off, so the pair has finished moving before the
    // street does.
    seq.InsertCallback(2.0, [this] {
        SetShown(bg3, true);
        if (RectTransform* street = bg2.Get())
            ClosingAnimation(*this, *street, {1130, 0}, FittedX(-1850));
    });
}

}  // namespace tessaly
