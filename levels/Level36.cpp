/*
 * Plays the pond puzzle as timelines of callbacks that swap posed objects and start tweens. Init
 * sets a swim loop going for each fish, ChangeBG fades in the pond and starts the puzzle at 4 s,
 * and from then on the SetL36 handlers drive the scene. Three of them claim m_Ending with Begin
 * before touching the scene and call Award later on their timeline, so a second choice made in
 * between is turned away. fishes and fishesSeq are shared by the handlers and must keep the same
 * length and order.
 */
#include "levels/Level36.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "levelengine/Timing.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

// The pond's halves in anchored x: the right from 0 to 450, the left from -450 to 0.
constexpr float kPondMiddle = 0;
constexpr float kPondRight = 450;
constexpr float kPondLeft = -450;
// A fish beyond this x escapes to the right, quickly; any other to the left.
constexpr float kEscapeRightFrom = 178;

void Face(RectTransform& fish, float yRotation) {
    fish.SetLocalEulerAngles({0, yRotation, 0});
}

// One leg of a swim: the fish turns to yRotation (0 faces left, 180 right), then swims to x.
struct SwimLeg {
    float yRotation;
    float x;
    // Seconds for the leg whatever its length, so the pace follows from the distance: in 3 s a
    // fish at 450 reaches 0 at 150 units a second on average, one at 225 at 75.
    double time;
};

// Two legs for ever. Each leg starts from wherever the fish is, so a loop never jumps.
Sequence SwimLoop(Object* owner, RectTransform& fish, SwimLeg first, SwimLeg second) {
    Ref<RectTransform> ref = &fish;
    Ref<Object> ownerRef = owner;
    Sequence seq = OwnedSequence(owner);
    seq.SetLoops(-1, LoopType::Restart);
    for (const SwimLeg& leg : {first, second}) {
        // Each leg is a callback that builds its tween on the spot, not a tween appended up front.
        // The sequence therefore does not contain the movement, and killing it alone would leave
        // the current leg running.
        seq.AppendCallback([ref, ownerRef, leg] {
            RectTransform* f = ref.Get();
            if (!f) return;
            Face(*f, leg.yRotation);
            Owned(TweenMoveX(*f, leg.x, leg.time), ownerRef.Get());
        });
        // Holds the loop for as long as the leg swims. Without it the second leg would start in
        // the same instant and two tweens would pull the fish to different x.
        seq.AppendInterval(leg.time);
    }
    return seq;
}

// A fish's loop stopped where it is: the loop and the leg it is swimming.
void StopSwim(Sequence& loop, RectTransform& fish) {
    // The loop dies first so that it can start no further leg. The second call goes by target, not
    // by leg, so stop a fish before giving it a new movement, not after.
    loop.Kill();
    Tweens::Kill(&fish);
}

}  // namespace

// The strings are the names the scene binds to, so they keep their exact spelling, roel0Leg
// included. fishesSeq and dormitory have no entry because Init fills them at run time.
void Level36::Describe(TypeBuilder<Level36>& t) {
    t.Field("blackMask", &Level36::blackMask)
        .Field("Corrugated1", &Level36::Corrugated1)
        .Field("Corrugated2", &Level36::Corrugated2)
        .Field("fishes", &Level36::fishes)
        .Field("phone", &Level36::phone)
        .Field("phoneWithBag", &Level36::phoneWithBag)
        .Field("shakeEffect", &Level36::shakeEffect)
        .Field("smoke", &Level36::smoke)
        .Field("role0Move", &Level36::role0Move)
        .Field("roel0Leg", &Level36::roel0Leg)
        .Field("role0Stand", &Level36::role0Stand)
        .Field("role0Stand2", &Level36::role0Stand2)
        .Field("role0Fly", &Level36::role0Fly)
        .Field("role0Sit", &Level36::role0Sit)
        .Field("Role0FishingRod", &Level36::Role0FishingRod)
        .Field("Role0PullRod", &Level36::Role0PullRod)
        .Field("Role0PullRod2", &Level36::Role0PullRod2)
        .Field("role0Rod1", &Level36::role0Rod1)
        .Field("role0Rod2", &Level36::role0Rod2)
        .Field("role4Throw1", &Level36::role4Throw1)
        .Field("role4Throw2", &Level36::role4Throw2)
        .Field("fishInHand", &Level36::fishInHand)
        .Field("role4Sit", &Level36::role4Sit)
        .Field("role4Eyes", &Level36::role4Eyes)
        .Field("role4Mouth", &Level36::role4Mouth)
        .Field("role4Expression", &Level36::role4Expression)
        .Field("angryMask", &Level36::angryMask)
        .Field("role4Eat", &Level36::role4Eat)
        .Field("Role4FishingRod", &Level36::Role4FishingRod)
        .Field("role4PullRod", &Level36::role4PullRod)
        .Field("role4Expression_Happy", &Level36::role4Expression_Happy)
        .Field("role4Expression_CloseEyes", &Level36::role4Expression_CloseEyes)
        .Field("fishInBarrel", &Level36::fishInBarrel)
        .Field("role4Shy", &Level36::role4Shy)
        .Field("role4Stand", &Level36::role4Stand)
        .Field("role4Rod1", &Level36::role4Rod1)
        .Field("Corrugated3", &Level36::Corrugated3)
        .Field("role4Rod2", &Level36::role4Rod2);
    t.Method("Init", &Level36::Init)
        .Method("ChangeBG", &Level36::ChangeBG)
        .Method("PartOfTheFishesMove", &Level36::PartOfTheFishesMove)
        .Method("AllOfTheFishesMove", &Level36::AllOfTheFishesMove)
        .Method("SetL36PotatoChips", &Level36::SetL36PotatoChips)
        .Method("SetL36PhoneWithBag", &Level36::SetL36PhoneWithBag)
        .Method("SetL36Phone", &Level36::SetL36Phone)
        .Method("SetL36Fish", &Level36::SetL36Fish);
}

void Level36::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level36::ChangeBG);
    // The fish swim from the start, under the opening too, each at its own pace.
    fishesSeq.clear();
    for (const Ref<RectTransform>& fish : fishes) {
        RectTransform* f = fish.Get();
        // A missing fish still gets an entry, an empty Sequence, so that index i means the same
        // fish in both lists.
        fishesSeq.push_back(f ? FishMove(*f, Random::Range(2.0f, 5.0f)) : Sequence());
    }
}

Sequence Level36::FishMove(RectTransform& fish, float time) {
    return SwimLoop(this, fish, {0, kPondMiddle, time}, {180, kPondRight, time});
}

// loopIndex is the fish's present place in fishesSeq. The fish crosses to -450 in 3 s and only
// then starts a left-half loop, with a separate random time for each direction. That new loop is
// not written back to fishesSeq, whose entry still holds the stopped one.
void Level36::LeftHalfSwim(RectTransform& fish, size_t loopIndex) {
    if (loopIndex < fishesSeq.size()) StopSwim(fishesSeq[loopIndex], fish);
    Face(fish, 0);
    Ref<RectTransform> ref = &fish;
    Owned(TweenMoveX(fish, kPondLeft, 3.0), this).OnComplete([this, ref] {
        if (RectTransform* f = ref.Get())
            SwimLoop(this, *f, {180, kPondMiddle, Random::Range(2.0f, 5.0f)},
                     {0, kPondLeft, Random::Range(2.0f, 5.0f)});
    });
}

void Level36::PartOfTheFishesMove() {
    // Never more than the fish still listed: a second handful of chips, or a pond with fewer
    // fish, sends what is left.
    const size_t count = std::min<size_t>(kFishCalledByChips, fishes.size());
    for (size_t k = 0; k < count; ++k) {
        // The draw is over the fish still listed, so none is picked twice. count is fixed before
        // the loop because fishes shrinks inside it: with 5 fish a first handful takes 3, a second
        // min(3, 2) = 2, a third none.
        const auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(fishes.size())));
        // The swim changes before the erase, while the index still leads to this fish's own loop.
        // An empty entry uses up a pick without moving anything.
        if (RectTransform* fish = fishes[at].Get()) LeftHalfSwim(*fish, at);
        fishes.erase(fishes.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < fishesSeq.size())
            fishesSeq.erase(fishesSeq.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void Level36::AllOfTheFishesMove() {
    for (size_t i = 0; i < fishes.size(); ++i)
        if (RectTransform* fish = fishes[i].Get()) LeftHalfSwim(*fish, i);
}

// Expects a fish whose swim is already stopped. The targets of 500 and -500 lie beyond the pond's
// 450 and -450. A fish at 300 darts right in 1 s; one at exactly 178 fails the test and goes left.
void Level36::FishEscape(RectTransform& fish) {
    if (fish.AnchoredPosition().x > kEscapeRightFrom) {
        Face(fish, 180);
        Owned(TweenMoveX(fish, 500, 1.0), this);
    } else {
        Face(fish, 0);
        Owned(TweenMoveX(fish, -500, Random::Range(2, 4)), this);
    }
}

// The height at the time of the call is the top of the bob: a mask at 100 sinks to 70 and is back
// at 100 after 2 s. Ending at y0 keeps the restart free of a jump.
void Level36::AngryMaskFloating(RectTransform& mask) {
    const float y0 = mask.AnchoredPosition().y;
    SetShown(mask.GetGameObject(), true);
    Sequence bob = OwnedSequence(this);
    bob.SetLoops(-1, LoopType::Restart);
    bob.Append(TweenMoveY(mask, y0 - 30, 1.0));
    bob.Append(TweenMoveY(mask, y0, 1.0).SetEase(Ease::InSine));
}

void Level36::ChangeBG() {
    Ref<Level36> self = this;
    auto atPuzzle = [self] {
        Level36* level = self.Get();
        if (!level) return;
        for (const Ref<RectTransform>& mask : level->angryMask)
            if (RectTransform* m = mask.Get()) level->AngryMaskFloating(*m);
        if (Image* mask = level->blackMask.Get()) mask->SetRaycastTarget(false);
        if (Window_Top* top = level->m_windowTop.Get()) StartLevelTimer(*level, *top);
    };
    Image* mask = blackMask.Get();
    if (!mask) {
        Log::Error("the pond has no black mask: the puzzle starts without its fade", m_LevelName);
        SetShown(dormitory.Get(), false);
        OpenPuzzle(*this);
        atPuzzle();
        return;
    }
    // One fade into the pond; the mask keeps every tap until the puzzle starts at 4 s.
    PuzzleStart(*this, *mask, dormitory.Get() ? dormitory->GetGameObject() : nullptr,
                {.timerOnClear = false, .onStart = [self] {
                     if (Level36* level = self.Get())
                         if (Image* m = level->blackMask.Get()) m->SetRaycastTarget(true);
                 }});
    // This timeline runs beside the fade and does not wait for it, so its times have to fit
    // PuzzleStart's. timerOnClear is off because atPuzzle starts the timer itself at 4 s, after
    // the poses have changed at 2 and 3 s.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2.0, [this] {
        SetShown(role0Rod1, false);
        SetShown(role0Rod2, true);
    });
    seq.InsertCallback(3.0, [this] {
        SetShown(Role0PullRod, false);
        SetShown(role0Sit, true);
        SetShown(fishInBarrel, true);
        SetShown(Role0FishingRod, true);
        SetShown(Corrugated2, true);
    });
    seq.InsertCallback(4.0, atPuzzle);
}

void Level36::SetL36PotatoChips() {
    // The chips check for an ending but claim none, so the other three choices stay open
    // afterwards and the chips can be used again.
    if (m_Ending.Begun() || IsEndingUnderway()) return;
    SetShown(role4Sit, false);
    SetShown(role4Eat, true);
    // The masks vanish; their bobbing goes on unseen.
    for (const Ref<RectTransform>& mask : angryMask) SetShown(mask, false);
    PartOfTheFishesMove();
}

void Level36::SetL36PhoneWithBag() {
    if (!m_Ending.Begin(*this, 0)) return;
    Success(1, 1, 10);
    if (Image* bagged = phoneWithBag.Get()) {
        SetShown(bagged->GetGameObject(), true);
        Owned(TweenMoveY(bagged->Transform(), 200, 0.5), this);
    }
    // The times interlock: the phone settles at 0.5 s, when the fish set off, and their 3 s
    // crossing ends at 3.5 s, when the rod changes. Changing one of these numbers means changing
    // its partner too.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] {
        if (RectTransform* marks = shakeEffect.Get()) {
            SetShown(marks->GetGameObject(), true);
            Sequence buzz = OwnedSequence(this);
            buzz.SetLoops(-1, LoopType::Restart);
            buzz.Append(TweenShakeRotation(*marks, 2.0, 8.0f, 200, 90, true));
            buzz.AppendInterval(1.0);
        }
        AllOfTheFishesMove();
    });
    seq.InsertCallback(2.5, [this] {
        SetShown(role4Eat, false);
        SetShown(role4PullRod, true);
    });
    seq.InsertCallback(3.5, [this] {
        SetShown(Role4FishingRod, false);
        SetShown(role4Rod1, true);
        if (CanvasGroup* ripples = Corrugated1.Get()) Owned(TweenFade(*ripples, 0, 1.0), this);
        SetShown(Corrugated3, true);
    });
    seq.InsertCallback(4.5, [this] {
        SetShown(role4Expression_Happy, false);
        SetShown(role4Expression_CloseEyes, true);
    });
    seq.InsertCallback(5.5, [this] {
        SetShown(role0Sit, false);
        if (RectTransform* pip = role0Stand2.Get()) {
            SetShown(pip->GetGameObject(), true);
            Owned(TweenMove(*pip, {-107, 240, 0}, 1.0).SetEase(Ease::Linear), this);
        }
    });
    seq.InsertCallback(6.2, [this] {
        SetShown(role4PullRod, false);
        if (RectTransform* dot = role4Stand.Get()) {
            SetShown(dot->GetGameObject(), true);
            Owned(TweenMoveX(*dot, -270, 0.3).SetEase(Ease::Linear), this);
        }
        if (RectTransform* rod = role4Rod1.Get()) Owned(TweenScaleX(*rod, 0.8f, 0.3), this);
    });
    seq.InsertCallback(6.5, [this] {
        SetShown(Role0PullRod2, true);
        SetShown(role0Stand2, false);
    });
    seq.InsertCallback(7.5, [this] {
        m_Ending.Award(*this, 0);
        SetShown(role4Rod1, false);
        SetShown(role4Rod2, true);
        SetShown(role4Shy, true);
        SetShown(role4Stand, false);
        if (CanvasGroup* ripples = Corrugated3.Get()) Owned(TweenFade(*ripples, 0, 1.0), this);
    });
}

void Level36::SetL36Phone() {
    if (!m_Ending.Begin(*this, 2)) return;
    Failed(0, 0, 5);
    if (Image* bare = phone.Get()) {
        RectTransform& rect = bare->Transform();
        SetShown(bare->GetGameObject(), true);
        Sequence drop = OwnedSequence(this);
        // The 0.5 s of movement and 1 s of shaking add up to the 1.5 s at which the blast follows
        // on the other sequence.
        drop.Append(TweenMoveY(rect, 200, 0.5));
        drop.Append(TweenShakePosition(rect, 1.0, 10.0f, 200, 90, true));
    }
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.5, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_phoneexplosion);
        m_Ending.Award(*this, 2);
        if (Image* cloud = smoke.Get()) {
            // The growth runs from 1.5 to 3.5 s and the fade from 2.5 s takes 1 s, so the cloud is
            // gone just as it stops growing.
            Owned(TweenScale(cloud->Transform(), 2.0f, 2.0).SetEase(Ease::Linear), this);
            SetShown(cloud->GetGameObject(), true);
        }
        SetShown(phone, false);
        for (size_t i = 0; i < fishes.size(); ++i) {
            RectTransform* fish = fishes[i].Get();
            if (!fish) continue;
            // The swim stops before the escape begins. In the other order StopSwim would kill the
            // escape tween as well, and without it the next leg would turn the fish back.
            if (i < fishesSeq.size()) StopSwim(fishesSeq[i], *fish);
            FishEscape(*fish);
        }
    });
    seq.InsertCallback(2.5, [this] {
        if (Image* cloud = smoke.Get()) Owned(TweenFade(*cloud, 0, 1.0), this);
    });
}

void Level36::SetL36Fish() {
    if (!m_Ending.Begin(*this, 1)) return;
    Failed(0, 0, 6);
    SetShown(role0Sit, false);
    if (RectTransform* pip = role0Move.Get()) {
        SetShown(pip->GetGameObject(), true);
        Owned(TweenMoveX(*pip, -25, 1.0).SetEase(Ease::Linear), this);
    }
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [this] {
        // The 1 s walk is over; speed 0 halts the leg animation while role0Move stays shown until
        // 3 s.
        if (FrameAnimator* legs = roel0Leg.Get()) legs->SetSpeed(0);
    });
    seq.InsertCallback(2.0, [this] {
        // True when the chips were given earlier. The eating pose goes back to sitting here
        // because the step at 3 s hides role4Sit, not role4Eat, and the eater would otherwise stay
        // on screen.
        if (GameObject* eating = role4Eat.Get(); eating && eating->ActiveSelf()) {
            SetShown(role4Sit, true);
            SetShown(role4Eat, false);
        }
        SetShown(role4Expression, true);
        SetShown(role4Eyes, false);
        SetShown(role4Mouth, false);
    });
    seq.InsertCallback(3.0, [this] {
        SetShown(role0Move, false);
        SetShown(role0Stand, true);
        SetShown(role4Sit, false);
        SetShown(role4Throw1, true);
    });
    seq.InsertCallback(4.0, [this] {
        SetShown(role4Throw1, false);
        SetShown(role4Throw2, true);
        if (RectTransform* fish = fishInHand.Get()) {
            SetShown(fish->GetGameObject(), true);
            Owned(TweenMove(*fish, {147, 20, 0}, 0.2).SetEase(Ease::Linear), this);
        }
    });
    seq.InsertCallback(4.2, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_hit);
        m_Ending.Award(*this, 1);
        SetShown(role0Stand, false);
        if (RectTransform* pip = role0Fly.Get()) {
            SetShown(pip->GetGameObject(), true);
            Owned(TweenMove(*pip, {550, 420, 0}, 0.5).SetEase(Ease::Linear), this);
        }
        if (RectTransform* fish = fishInHand.Get()) {
            Owned(TweenMove(*fish, {-275, 70, 0}, 0.4).SetEase(Ease::Linear), this);
            Owned(TweenRotate(*fish, {0, 0, 270}, 0.4, RotateMode::By).SetEase(Ease::Linear), this);
        }
    });
}

}  // namespace tessaly
