/*
 * Drives the puzzle through scene calls that each start a timeline of delayed callbacks owned by
 * the level. isFailed carries the shared state: it starts true, SetL41Horn1 clears it once the
 * crowd has set off, and SetL41Firecrackers reads it to choose between a failure and a harmless
 * bang. The calls first ask MayAct, and blackMask takes the taps while a timeline that does not
 * fail the level is playing. SetL41Fireworks sets m_FinalScene, which stops further calls, and its
 * last step frees the tap that leads to Success. Init and OnClose work as a pair on the top bar's
 * backgrounds.
 */
#include "levels/Level41.h"

#include "engine/core/Random.h"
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

// Times count from the start of a shout. The bubble pops in from 0 to 0.2, so the wobble starts
// when it has reached full size; the wobble ends at 2.2, and the bubble shrinks from 3.2 to 3.4.
constexpr double kShoutShakeAt = 0.2;
constexpr double kShoutEndAt = 3.2;
constexpr double kPopTime = 0.2;
// Walking speed of the leaving crowd, in layout units per second.
constexpr float kCrowdSpeed = 750;
constexpr float kFarScale = 0.15f;
// Multiplied by an entry of direction, so with the default -1 and 1 a walker ends at x -100 or
// 100.
constexpr float kSideStep = 100;

// Switches whether the image takes taps and leaves its colour alone, so blackMask can hold taps
// during a timeline without darkening the scene. An unbound reference is skipped.
void CatchInput(const Ref<Image>& image, bool on) {
    if (Image* i = image.Get()) i->SetRaycastTarget(on);
}

// The shout bubble's wobble: a rotation shake of 2 s, strength 10, vibrato 100, Linear.
Tween Wobble(RectTransform& bubble) {
    return TweenShakeRotation(bubble, 2.0, 10.0f, 100, 90, true).SetEase(Ease::Linear);
}

// A throw: one hop of height 300 to end in 1.5 s, Linear.
Tween Lob(RectTransform& thing, Vector2 end) {
    return TweenJump(thing, {end.x, end.y, 0}, 300, 1, 1.5).SetEase(Ease::Linear);
}

// A puff of smoke that grows to scale and fades in 1 s.
void Puff(Object* owner, Image* smoke, float scale) {
    if (!smoke) return;
    // Neither scale nor alpha is set first: the puff grows and fades from the values the image has
    // at the call.
    SetShown(smoke->GetGameObject(), true);
    Owned(TweenScale(smoke->Transform(), scale, 1.0), owner);
    Owned(TweenFade(*smoke, 0, 1.0), owner);
}

}  // namespace

void Level41::Describe(TypeBuilder<Level41>& t) {
    t.Field("isFailed", &Level41::isFailed)
        .Field("blackMask", &Level41::blackMask)
        .Field("getL41Fireworks", &Level41::getL41Fireworks)
        .Field("crowds", &Level41::crowds)
        .Field("direction", &Level41::direction)
        .Field("endPoint", &Level41::endPoint)
        .Field("passerby_PokerFace", &Level41::passerby_PokerFace)
        .Field("passerby_Scare", &Level41::passerby_Scare)
        .Field("passerbyHand", &Level41::passerbyHand)
        .Field("bigFirecrackers", &Level41::bigFirecrackers)
        .Field("smoke1", &Level41::smoke1)
        .Field("blackRole0", &Level41::blackRole0)
        .Field("blackRole4", &Level41::blackRole4)
        .Field("role0Stand", &Level41::role0Stand)
        .Field("role0UseHorn", &Level41::role0UseHorn)
        .Field("role0ChatBG", &Level41::role0ChatBG)
        .Field("role0SetOffFirecrackers", &Level41::role0SetOffFirecrackers)
        .Field("firecrackers", &Level41::firecrackers)
        .Field("smoke2", &Level41::smoke2)
        .Field("role4Stand", &Level41::role4Stand)
        .Field("role4SetOffFireworks", &Level41::role4SetOffFireworks)
        .Field("role4UseHorn", &Level41::role4UseHorn)
        .Field("role4ChatBG", &Level41::role4ChatBG)
        .Field("men", &Level41::men)
        .Field("finalBG", &Level41::finalBG)
        .Field("fireworks", &Level41::fireworks);
    // The cast picks the Success without arguments. The class also brings in LevelBase's Success
    // with a using declaration, so the bare name would be ambiguous.
    t.Method("Init", &Level41::Init)
        .Method("SetL41Horn1", &Level41::SetL41Horn1)
        .Method("SetL41Firecrackers", &Level41::SetL41Firecrackers)
        .Method("SetL41Horn2", &Level41::SetL41Horn2)
        .Method("SetL41Fireworks", &Level41::SetL41Fireworks)
        .Method("Success", static_cast<void (Level41::*)()>(&Level41::Success));
}

void Level41::Init() {
    LevelBase::Init();
    WindowManager* windows = WindowManager::Instance();
    auto* top = windows->OpenWindow<Window_Top>(WindowName::Window_Top);
    m_windowTop = top;
    if (top) {
        for (int index : kHiddenEndingBackgrounds) {
            const auto at = static_cast<size_t>(index);
            Image* bg = at < top->achievementBGs.size() ? top->achievementBGs[at].Get() : nullptr;
            // A background that is already off is not recorded, so OnClose cannot switch on
            // something this level did not hide. An index past the end of achievementBGs gives
            // null and ends here too.
            if (!bg || !bg->Enabled()) continue;
            bg->SetEnabled(false);
            m_HiddenBackgrounds.emplace_back(bg);
        }
    }
    auto* bag = windows->OpenWindow<Window_Bag>(WindowName::Window_Bag);
    m_WindowBag = bag;
    if (top) StartLevelTimer(*this, *top);
    if (bag) bag->GetItem("L41Money", false);
    for (const Ref<RectTransform>& firework : fireworks)
        if (RectTransform* f = firework.Get()) Fireworks(*f);
}

void Level41::OnClose() {
    LevelBase::OnClose();
    // A background that is gone by now gives null and is skipped. Clearing the list afterwards
    // keeps a second close from switching the images on again.
    for (const Ref<Image>& bg : m_HiddenBackgrounds)
        if (Image* b = bg.Get()) b->SetEnabled(true);
    m_HiddenBackgrounds.clear();
}

void Level41::Fireworks(RectTransform& firework) {
    m_Bursts.SetOff(firework);
}

// Asked at the start of a scene call. Callbacks already queued do not ask it, so a timeline that
// has begun plays on.
bool Level41::MayAct() const {
    return !m_FinalScene && !IsEndingUnderway();
}

void Level41::TheCrowdLeave(RectTransform& passerby) {
    // Runs again for each walker, with the same target and duration each time.
    if (RectTransform* group = men.Get())
        Owned(TweenMoveY(*group, -900, 2.0).SetEase(Ease::Linear), this);
    const int pick = Random::Range(0, static_cast<int>(direction.size()));
    // An empty direction list gives side 0, so the last move goes to x 0 and the list is not
    // indexed.
    const float side =
        direction.empty() ? 0.0f : static_cast<float>(direction[static_cast<size_t>(pick)]);
    // Time follows from distance, so walkers keep one speed wherever they start. From (450, -395)
    // to the default endPoint (0, 205) is 750 units, which takes 1 s; the shrinking uses the same
    // time and ends with the walk.
    const double walk = Vector2::Distance(passerby.AnchoredPosition(), endPoint) / kCrowdSpeed;
    // The callback runs after the walk, when the passer-by may be gone, so it holds a Ref and
    // checks it instead of keeping the reference.
    Ref<RectTransform> who = &passerby;
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenMove(passerby, {endPoint.x, endPoint.y, 0}, walk).SetEase(Ease::Linear));
    seq.Join(TweenScale(passerby, kFarScale, walk).SetEase(Ease::Linear));
    seq.AppendCallback([this, who, side] {
        RectTransform* p = who.Get();
        if (!p) return;
        // Into a side street, behind the others still walking.
        p->GetGameObject()->SetAsFirstSibling();
        Owned(TweenMoveX(*p, side * kSideStep, 0.5).SetEase(Ease::InBack), this);
    });
}

// Changes the pose and plays the bubble, but does not bring the standing pose back. SetL41Horn1
// does that itself at 3.4, when the bubble has closed; SetL41Horn2 leaves the horn pose, since it
// fails the level. Without a bubble just the pose changes.
void Level41::Shout(GameObject* useHorn, GameObject* stand, RectTransform* bubble, float scale) {
    SetShown(useHorn, true);
    SetShown(stand, false);
    if (!bubble) return;
    Ref<RectTransform> b = bubble;
    Owned(TweenScale(*bubble, scale, kPopTime).SetEase(Ease::Linear), this);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(kShoutShakeAt, [this, b] {
        if (RectTransform* r = b.Get()) Owned(Wobble(*r), this);
    });
    seq.InsertCallback(kShoutEndAt, [this, b] {
        if (RectTransform* r = b.Get())
            Owned(TweenScale(*r, 0.0f, kPopTime).SetEase(Ease::InBack), this);
    });
}

void Level41::SetL41Horn1() {
    if (!MayAct()) return;
    CatchInput(blackMask, true);
    Shout(role0UseHorn.Get(), role0Stand.Get(), role0ChatBG.Get(), 1.3f);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(3.4, [this] {
        SetShown(role0Stand, true);
        SetShown(role0UseHorn, false);
    });
    seq.InsertCallback(4.4, [this] {
        for (const Ref<RectTransform>& passerby : crowds)
            if (RectTransform* p = passerby.Get()) TheCrowdLeave(*p);
        SoundManager::Instance()->PlayEffect(SoundName::effect_move);
    });
    // The state and the taps change together: firecrackers no longer fail the level, and the crate
    // starts to take taps. Until this moment blackMask holds the taps.
    seq.InsertCallback(4.9, [this] {
        CatchInput(blackMask, false);
        CatchInput(getL41Fireworks, true);
        isFailed = false;
    });
}

void Level41::SetL41Firecrackers() {
    if (!MayAct()) return;
    // Read once, so the failure and the timeline below rest on the same answer. With the crowd
    // there, Failed is called first and the scene plays on after it.
    const bool crowdThere = isFailed;
    if (crowdThere)
        Failed(0, 0, 11);
    else
        CatchInput(blackMask, true);
    SetShown(role0SetOffFirecrackers, true);
    SetShown(role0Stand, false);
    if (RectTransform* bundle = firecrackers.Get()) Owned(Lob(*bundle, {435, -60}), this);
    // The bundle flies for 1.5 s and lies for one more before the bang at 2.5. With a crowd, the
    // scared face appears at 1.5, just as the bundle lands.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2.5, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_phoneexplosion);
        SetShown(role0Stand, true);
        SetShown(role0SetOffFirecrackers, false);
        SetShown(firecrackers, false);
        Puff(this, smoke1.Get(), 0.5f);
    });
    if (!crowdThere) {
        seq.InsertCallback(3.5, [this] { CatchInput(blackMask, false); });
        return;
    }
    // A passer-by takes it badly, and hands back something much bigger.
    seq.InsertCallback(1.5, [this] { SetShown(passerby_Scare, true); });
    seq.InsertCallback(3.5, [this] {
        SetShown(passerby_Scare, false);
        SetShown(passerby_PokerFace, true);
    });
    // Hand pictures replace one another a second apart: index 0 shows at 4.5 and index 3 at 7.5.
    // The limit of four keeps the last one from coming after the throw, which is also at 7.5.
    for (size_t i = 0; i < passerbyHand.size() && i < 4; ++i)
        seq.InsertCallback(4.5 + static_cast<double>(i), [this, i] {
            SetShown(passerbyHand[i], true);
            if (i > 0) SetShown(passerbyHand[i - 1], false);
        });
    // A flight of 1.5 s from 7.5 lands at 9.0, when the next step swaps the bundle for smoke.
    seq.InsertCallback(7.5, [this] {
        if (RectTransform* big = bigFirecrackers.Get()) {
            SetShown(big->GetGameObject(), true);
            Owned(Lob(*big, {-105, -260}), this);
        }
    });
    seq.InsertCallback(9.0, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_phoneexplosion);
        SetShown(blackRole0, true);
        SetShown(blackRole4, true);
        SetShown(bigFirecrackers, false);
        Puff(this, smoke2.Get(), 1.0f);
    });
}

// Fails the level whether or not the crowd has left, as isFailed is not read. The men start moving
// at 3.4, once the shout bubble has closed.
void Level41::SetL41Horn2() {
    if (!MayAct()) return;
    Failed(0, 0, 7);
    Shout(role4UseHorn.Get(), role4Stand.Get(), role4ChatBG.Get(), 1.0f);
    DelayCall(this, 3.4, [this] {
        if (RectTransform* group = men.Get())
            Owned(TweenMoveY(*group, -135, 2.0).SetEase(Ease::Linear), this);
    });
}

void Level41::SetL41Fireworks() {
    if (!MayAct()) return;
    // Set before anything else, so that a further scene call during the six seconds below is
    // turned away by MayAct.
    m_FinalScene = true;
    GetAchieve(0);
    KillLevelTimer();
    CatchInput(blackMask, true);
    SetShown(role4SetOffFireworks, true);
    SetShown(role4Stand, false);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2.0, [this] {
        WindowManager::Instance()->CloseWindow(WindowName::Window_Top);
        WindowManager::Instance()->CloseWindow(WindowName::Window_Bag);
        if (Image* mask = blackMask.Get()) Owned(TweenFade(*mask, 1, 2.0), this);
    });
    // The mask has been darkening since 2.0 and is black now, which hides the appearance of
    // finalBG. It clears again by 6.0.
    seq.InsertCallback(4.0, [this] {
        SetShown(finalBG, true);
        if (Image* mask = blackMask.Get()) Owned(TweenFade(*mask, 0, 2.0), this);
    });
    // The mask stops taking taps here, so the tap that ends the level can get through.
    seq.InsertCallback(6.0, [this] {
        CatchInput(blackMask, false);
        SetInputBlock(false);
    });
}

void Level41::Success() {
    LevelBase::Success(1, 1, 0);
}

}  // namespace tessaly
