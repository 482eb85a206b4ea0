/*
 * Plays a title card over black, then a puzzle with passers-by running through several lanes. The
 * barrel put in a free lane leads to one failure. Put to the inflator instead, it adds lime, and
 * two pats after that raise smoke and stop the runners; the spoon then wins, while using it with
 * runners still about knocks Pip over. canRun, pIsRun, addLime, patNumber and useSpoon carry this
 * between the methods. Each ending asks m_Ending.Begin first, so that one already under way is not
 * overlaid by another.
 */
#include "levels/Level9.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelLoops.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

// A run covers 1100 units in 1 second at even speed; the hit times in the endings depend on this.
constexpr float kRunnerRest = -550;
constexpr float kRunnerGoal = 550;
constexpr double kRunTime = 1.0;
// The barrel's spot in each lane.
constexpr Vector2 kLaneSpots[Level9::kLanes] = {{-187, -105}, {-187, -195}, {-187, -300}};
// Where Dot stands after a pat and after handing the spoon over.
constexpr Vector2 kDotAfterPat = {-31.5f, 189.5f};
constexpr Vector2 kDotAfterSpoon = {34, 169};

void PlayHit() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_hit);
}

// A missing object counts as hidden.
bool Shown(const Ref<GameObject>& go) {
    return go.Get() && go->ActiveSelf();
}

void PlaceAndShow(RectTransform* rect, Vector2 at) {
    if (!rect) return;
    rect->SetAnchoredPosition(at);
    SetShown(rect->GetGameObject(), true);
}

}  // namespace

void Level9::Describe(TypeBuilder<Level9>& t) {
    t.Field("blackMask", &Level9::blackMask)
        .Field("midText", &Level9::midText)
        .Field("startingPoint", &Level9::startingPoint)
        .Field("role4Pat", &Level9::role4Pat)
        .Field("limeSmoke", &Level9::limeSmoke)
        .Field("patEffect", &Level9::patEffect)
        .Field("role4", &Level9::role4)
        .Field("role4Happy", &Level9::role4Happy)
        .Field("spoon", &Level9::spoon)
        .Field("role4WithSpoon", &Level9::role4WithSpoon)
        .Field("role4Pat1", &Level9::role4Pat1)
        .Field("role4Pat2", &Level9::role4Pat2)
        .Field("role0", &Level9::role0)
        .Field("role0Smoke", &Level9::role0Smoke)
        .Field("role0WithBarrel", &Level9::role0WithBarrel)
        .Field("role0WithSpoon", &Level9::role0WithSpoon)
        .Field("role0Down", &Level9::role0Down)
        .Field("smoke", &Level9::smoke)
        .Field("barrel", &Level9::barrel)
        .Field("lime", &Level9::lime)
        .Field("passerByRun", &Level9::passerByRun);
    t.Method("Init", &Level9::Init)
        .Method("ChangeBG", &Level9::ChangeBG)
        .Method("SetL9Barrel1", &Level9::SetL9Barrel1)
        .Method("SetL9Barrel2", &Level9::SetL9Barrel2)
        .Method("SetL9Barrel3", &Level9::SetL9Barrel3)
        .Method("SetL9BarrelToInflator", &Level9::SetL9BarrelToInflator)
        .Method("GetL9Spoon", &Level9::GetL9Spoon)
        .Method("SetL9Spoon", &Level9::SetL9Spoon)
        .Method("Role4Pat", &Level9::Role4Pat)
        .Method("Role0Fly", &Level9::Role0Fly)
        .Method("SmokeAppear", &Level9::SmokeAppear);
}

void Level9::Init() {
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level9::ChangeBG);
}

// m_Closed goes up before the timelines are killed, so a lane asked for another run during or
// after closing refuses it. The kill also ends the smoke loops, which have no end of their own.
void Level9::OnClose() {
    m_Closed = true;
    m_Timelines.KillAll();
    LevelBase::OnClose();
}

// Seconds on the timeline: black at 1, title full at 2, and at 4 the opening is closed behind the
// mask, the puzzle is set up and both fade away until 5. Without a mask nothing happens and the
// opening stays.
void Level9::ChangeBG() {
    Image* mask = blackMask.Get();
    if (!mask) return;
    // The mask takes the taps until the puzzle is open at second 4.
    mask->SetRaycastTarget(true);
    // The opening has moved the chat number past its last line: the title is the next line.
    if (RefreshChatInfo())
        if (Text* title = midText.Get()) title->SetText(chatTxt);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.Append(TweenFade(*mask, 1, 1.0));
    seq.InsertCallback(1, [this] {
        if (Text* title = midText.Get()) Owned(TweenFade(*title, 1, 1.0), this);
    });
    seq.InsertCallback(4, [this] {
        if (DormitoryChat* opening = dormitory.Get()) opening->OnClose();
        if (Image* m = blackMask.Get()) {
            Owned(TweenFade(*m, 0, 1.0), this);
            m->SetRaycastTarget(false);
        }
        if (Text* title = midText.Get()) Owned(TweenFade(*title, 0, 1.0), this);
        OpenPuzzle(*this);
        ShowGoalInBag(*this, m_WindowBag.Get());
        if (Window_Top* top = m_windowTop.Get()) StartLevelTimer(*this, *top);
        for (int lane = 0; lane < kLanes; ++lane) Run(lane);
    });
}

// Keeps one lane going: after each random wait a run is started, and RunAcross calls done when it
// is over. Returning false refuses the run once the level is closed or canRun is down.
void Level9::Run(int index) {
    if (index < 0 || index >= kLanes) return;
    RandomIntervalLane(
        this, [] { return RandomWholeSeconds(1, 3); },
        [this, index](std::function<void()> done) {
            if (m_Closed || !canRun) return false;
            RunAcross(index, done);
            return true;
        });
}

void Level9::RunAcross(int index, const std::function<void()>& done) {
    RectTransform* runner = passerByRun.size() > static_cast<size_t>(index)
                                ? passerByRun[static_cast<size_t>(index)].Get()
                                : nullptr;
    // A lane without a runner stops here: its flag stays false and done is not called.
    if (!runner) return;
    // While this is set, SetL9Barrel refuses the lane and SetL9Spoon leaves the knock-over to this
    // run's end.
    pIsRun[static_cast<size_t>(index)] = true;
    Ref<RectTransform> runnerRef = runner;
    m_Timelines.Add(Owned(TweenMoveX(*runner, kRunnerGoal, kRunTime).SetEase(Ease::Linear), this))
        .OnComplete([this, runnerRef, index, done] {
            // Back to the start before anything else, because Role0Fly, called just below, sends
            // the same runner out again from there.
            if (RectTransform* r = runnerRef.Get())
                r->SetAnchoredPosition({kRunnerRest, r->AnchoredPosition().y});
            pIsRun[static_cast<size_t>(index)] = false;
            // The order matters: Role0Fly takes canRun down when its ending begins, so the check
            // after it then keeps lane 0 from asking for another run.
            if (index == 0 && useSpoon) Role0Fly();
            if (canRun) done();
        });
}

void Level9::SetL9Barrel1() {
    SetL9Barrel(0, kLaneSpots[0]);
}
void Level9::SetL9Barrel2() {
    SetL9Barrel(1, kLaneSpots[1]);
}
void Level9::SetL9Barrel3() {
    SetL9Barrel(2, kLaneSpots[2]);
}

// Ending 2, a failure. The runner sets off at 0.5, the barrel flies from 0.8 to 2.8 and comes down
// on Pip, and the dust is gone at 3.5.
void Level9::SetL9Barrel(int index, Vector2 position) {
    // A busy lane is refused before Begin, so the attempt uses up neither the ending nor the bag's
    // item.
    if (index < 0 || index >= kLanes || pIsRun[static_cast<size_t>(index)]) return;
    if (!m_Ending.Begin(*this, 2)) return;
    Failed(0, 0, 5);
    if (Window_Bag* bag = m_WindowBag.Get()) bag->DeleteItem("L9Barrel");
    // Stops new runs in every lane; runners already under way still finish.
    canRun = false;
    PlaceAndShow(barrel.Get() ? &barrel->Transform() : nullptr, position);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(0.5, [this, index] {
        if (RectTransform* runner = passerByRun[static_cast<size_t>(index)].Get())
            Owned(TweenMoveX(*runner, kRunnerGoal, kRunTime).SetEase(Ease::Linear), this);
    });
    // The runner has been moving for 0.3 seconds and is at -550 + 1100 * 0.3 = -220, just short of
    // the barrel at x -187, so the hit is heard as they meet.
    seq.InsertCallback(0.8, [this] {
        PlayHit();
        if (Image* b = barrel.Get()) {
            RectTransform& rect = b->Transform();
            Owned(TweenJump(rect, {255, 325, 0}, 600, 1, 2.0).SetEase(Ease::Linear), this);
            Owned(TweenRotate(rect, {0, 0, -540}, 2.0, RotateMode::By).SetEase(Ease::Linear), this);
        }
    });
    // The jump and the spin both last 2 seconds from 0.8, so the flying barrel is hidden exactly
    // when it lands and the picture of Pip with the barrel takes over.
    seq.InsertCallback(2.8, [this] {
        if (Image* dust = role0Smoke.Get()) {
            Color c = dust->GetColor();
            dust->SetColor({c.r, c.g, c.b, 1});
            Owned(TweenScale(dust->Transform(), 1.2f, 0.5), this);
        }
        SetShown(barrel.Get(), false);
        SetShown(role0.Get(), false);
        SetShown(role0WithBarrel.Get(), true);
        PlayHit();
        m_Ending.Award(*this, 2);
    });
    seq.InsertCallback(3.3, [this] {
        if (Image* dust = role0Smoke.Get()) Owned(TweenFade(*dust, 0, 0.2), this);
    });
}

void Level9::SetL9BarrelToInflator() {
    // From now on the pats count; those made earlier are not made up for.
    addLime = true;
    if (Image* b = barrel.Get()) {
        RectTransform& rect = b->Transform();
        rect.SetAnchoredPosition({-340, 209});
        rect.SetLocalEulerAngles({0, 0, -70});
        SetShown(b->GetGameObject(), true);
        // Full opacity is set first because the fade only runs down to 0. The lime below is
        // treated the same way.
        b->SetColor({1, 1, 1, 1});
        Owned(TweenFade(*b, 0, 1.5), this);
    }
    if (Image* powder = lime.Get()) {
        powder->SetColor({1, 1, 1, 1});
        Owned(TweenFade(*powder, 0, 1.5), this);
    }
}

// Works only while Dot is shown holding the spoon. A pat also takes that picture away, so a second
// call, or one after a pat, does nothing.
void Level9::GetL9Spoon() {
    if (!Shown(role4WithSpoon)) return;
    SetShown(role4WithSpoon.Get(), false);
    PlaceAndShow(role4.Get(), kDotAfterSpoon);
}

// One pat lasts 1.5 seconds: the first pose, the hit at 0.5, then Dot standing again. If she still
// holds the spoon, the first pat drops it, and its half-second move ends with the hit.
void Level9::Role4Pat() {
    if (Shown(role4WithSpoon)) {
        SetShown(role4WithSpoon.Get(), false);
        if (Image* s = spoon.Get()) {
            Color c = s->GetColor();
            s->SetColor({c.r, c.g, c.b, 1});
            Owned(TweenMoveY(s->Transform(), 10, 0.5).SetEase(Ease::Linear), this);
        }
    } else {
        SetShown(role4.Get(), false);
    }
    SetShown(role4Pat1.Get(), true);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(0.5, [this] {
        SetShown(role4Pat1.Get(), false);
        SetShown(role4Pat2.Get(), true);
        if (addLime) {
            // Example: a pat before the lime leaves the count at 0, the next two after it make 1
            // and 2, and the second of these stops the runners.
            ++patNumber;
            if (patNumber == 2) canRun = false;  // the runners finish their runs and stop
        }
        PlayHit();
        if (Image* flash = patEffect.Get()) {
            flash->SetColor({1, 1, 1, 1});
            Owned(TweenFade(*flash, 0, 1.0), this);
            Owned(TweenScale(flash->Transform(), 1.0f, 1.0), this);
        }
    });
    seq.InsertCallback(1.5, [this] {
        SetShown(role4Pat2.Get(), false);
        PlaceAndShow(role4.Get(), kDotAfterPat);
        // Below two counted pats the target takes taps again. After the second it is not switched
        // back on, so the count stays at 2.
        if (patNumber != 2) {
            if (Image* pat = role4Pat.Get()) pat->SetRaycastTarget(true);
        } else {
            SmokeAppear();
            m_StepNow = 3;
        }
    });
}

// Puff i starts i seconds after the call, so the puffs are staggered: the third begins at second
// 2, when the first starts its second round.
void Level9::SmokeAppear() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_blower, false);
    for (size_t i = 0; i < limeSmoke.size(); ++i) {
        Ref<Image> puffRef = limeSmoke[i];
        Sequence start = m_Timelines.Add(OwnedSequence(this));
        start.InsertCallback(static_cast<double>(i), [this, puffRef] {
            Image* puff = puffRef.Get();
            if (!puff) return;
            puff->SetColor({1, 1, 1, 1});
            Sequence loop = m_Timelines.Add(OwnedSequence(this));
            // Repeats without end, each round starting again from full opacity and the first size.
            // It is kept in m_Timelines so that OnClose can stop it.
            loop.SetLoops(-1, LoopType::Restart);
            loop.Append(TweenFade(*puff, 0, 2.0).SetEase(Ease::OutSine));
            loop.Join(TweenScale(puff->Transform(), 1.0f, 2.0).SetEase(Ease::OutSine));
        });
    }
}

// canRun decides the outcome. While it is up Pip is knocked over, at once if lane 0 is empty or
// when its runner arrives; useSpoon tells that run's end to do it. Once the second counted pat has
// taken canRun down, the race is won, even if a last runner is still on its way.
void Level9::SetL9Spoon() {
    useSpoon = true;
    if (canRun) {
        // A runner on its way in lane 0 knocks Pip over when it arrives.
        if (!pIsRun[0]) Role0Fly();
        return;
    }
    SpoonRaceWon();
}

// Ending 0, the success. Pip moves to the start until 1, goes down the lane while the trail fills
// to 0.6 until 3, and then Dot's face changes and she jumps.
void Level9::SpoonRaceWon() {
    if (!m_Ending.Begin(*this, 0)) return;
    GAManager::Instance()->PassLevel(10);
    Success(1, 1, 7);
    if (RectTransform* pip = role0WithSpoon.Get()) Owned(TweenMove(*pip, {140, 10, 0}, 1.0), this);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this] {
        if (RectTransform* pip = role0WithSpoon.Get())
            Owned(TweenMoveY(*pip, -375, 2.0).SetEase(Ease::Linear), this);
        if (Image* trail = startingPoint.Get())
            Owned(TweenFill(*trail, 0.6f, 2.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(3, [this] {
        // The face is expected to be role4's first child; without a child or an Image there, the
        // expression stays as it was.
        if (RectTransform* dot = role4.Get(); dot && dot->ChildCount() > 0)
            if (auto* face = dot->GetChild(0)->GetComponent<Image>()) {
                face->SetSprite(Assets::Find<Sprite>("Role4HappyExpression"));
                face->SetNativeSize();
            }
    });
    // Dot jumps for joy three times; each landing awards the win (only the first is new).
    for (int jump = 0; jump < 3; ++jump) {
        // Jumps start at 3, 3.7 and 4.4. Each takes 0.3 up and 0.3 down, so the landings fall at
        // 3.6, 4.3 and 5.0, with 0.1 seconds standing between them.
        const double at = 3 + 0.7 * jump;
        seq.InsertCallback(at, [this] {
            PlaceAndShow(role4Happy.Get(), kDotAfterPat);
            SetShown(role4.Get(), false);
            if (RectTransform* happy = role4Happy.Get()) Owned(TweenMoveY(*happy, 230, 0.3), this);
        });
        seq.InsertCallback(at + 0.3, [this] {
            if (RectTransform* happy = role4Happy.Get())
                Owned(TweenMoveY(*happy, 189.5f, 0.3).SetEase(Ease::InQuad), this);
        });
        seq.InsertCallback(at + 0.6, [this] {
            SetShown(role4Happy.Get(), false);
            SetShown(role4.Get(), true);
            m_Ending.Award(*this, 0);
        });
    }
}

// Ending 1, a failure: Pip steps out until 1, is hit at 1.5, flies up until 2.5, falls as
// role0Down until 3.5 and lands in smoke.
void Level9::Role0Fly() {
    // A run that ends after the success (or another ending) began knocks nobody over.
    if (!m_Ending.Begin(*this, 1)) return;
    Failed(0, 0, 6);
    canRun = false;
    if (RectTransform* pip = role0WithSpoon.Get()) Owned(TweenMove(*pip, {140, 10, 0}, 1.0), this);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    // From -550 to 0 in half a second is the same speed as a normal run, so it looks like one; the
    // second half follows after the hit.
    seq.InsertCallback(1, [this] {
        if (RectTransform* runner = passerByRun.empty() ? nullptr : passerByRun[0].Get())
            Owned(TweenMoveX(*runner, 0, 0.5).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(1.5, [this] {
        m_Ending.Award(*this, 1);
        PlayHit();
        if (RectTransform* runner = passerByRun.empty() ? nullptr : passerByRun[0].Get())
            Owned(TweenMoveX(*runner, kRunnerGoal, 0.5).SetEase(Ease::Linear), this);
        if (RectTransform* pip = role0WithSpoon.Get()) {
            Owned(TweenRotate(*pip, {0, 0, 630}, 1.0, RotateMode::By).SetEase(Ease::Linear), this);
            Owned(TweenMoveY(*pip, 650, 1.0).SetEase(Ease::OutQuart), this);
        }
    });
    // The upward flight has just ended, so the picture is changed at the top and the falling one
    // takes over.
    seq.InsertCallback(2.5, [this] {
        SetShown(role0WithSpoon.Get(), false);
        if (RectTransform* down = role0Down.Get()) {
            SetShown(down->GetGameObject(), true);
            Owned(TweenMoveY(*down, -60, 1.0).SetEase(Ease::InQuart), this);
            Owned(TweenRotate(*down, {0, 0, 720}, 1.0, RotateMode::By).SetEase(Ease::Linear), this);
        }
    });
    seq.InsertCallback(3.5, [this] {
        PlayHit();
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Owned(TweenScale(puff->Transform(), 1.0f, 1.0), this);
            Owned(TweenFade(*puff, 0, 0.5), this);
        }
    });
}

}  // namespace tessaly
