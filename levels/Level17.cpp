/*
 * Plays a race level as one fixed timeline, mainSeq, which each player choice that takes effect
 * cuts short and replaces with a timeline of its own. The opening chat's end starts that timeline:
 * the race begins, a banana can be taken, and a check at second 15 either fails the level or
 * lowers three signs of help for a short choice. One sign leads on to a final pair of choices; the
 * other paths end the level. A path that ends the level must first win m_Ending, so a late tap or
 * callback returns without effect. Timelines are kept in m_Timelines, so that closing the level
 * can kill them together, and figures are held as Refs and tested again when a delayed step runs.
 */
#include "levels/Level17.h"

#include <utility>

#include "engine/anim/FrameAnimator.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

// The track's x at the far end of the race, passed through FittedX wherever a move uses it. The
// endings reach it by a short move of one or two seconds instead of the long run.
constexpr float kTrackEnd = -3750;
// Seconds for the whole track at even speed. The race starts at second 6 and time is up at 18, so
// an undisturbed race shows 12 of 30 seconds, or 40 percent of the way, before an ending takes
// over.
constexpr double kRaceTime = 30;
constexpr float kPropAbove = 600;  // where the hanging props come from and go back to
// The timelines count on this length with fixed numbers: props dropped at second 15 take input at
// 16, and most endings wait one second for the props to leave. Changing it means moving those
// steps too.
constexpr double kPropTime = 1.0;

void PlayEffect(SoundName name) {
    SoundManager::Instance()->PlayEffect(name);
}

// The turn is added to the present angle, so full turns work and turns in a row add up: -180 and
// then -360 leave the figure at -540 from where it began.
Tween TurnBy(RectTransform& rect, float degrees, double seconds) {
    return TweenRotate(rect, {0, 0, degrees}, seconds, RotateMode::By);
}

// A single hop of one second. The even ease keeps the sideways speed constant.
Tween Jump(RectTransform& rect, Vector3 to, float height) {
    return TweenJump(rect, to, height, 1, 1.0).SetEase(Ease::Linear);
}

}  // namespace

// The names are strings, so renaming a member does not rename its entry here. isGetBanana,
// dormitory and the three sequences are not registered, since the level sets them itself while it
// runs.
void Level17::Describe(TypeBuilder<Level17>& t) {
    t.Field("blackMask", &Level17::blackMask)
        .Field("bg", &Level17::bg)
        .Field("wrestler", &Level17::wrestler)
        .Field("player1Stand", &Level17::player1Stand)
        .Field("player2Stand", &Level17::player2Stand)
        .Field("player1Run", &Level17::player1Run)
        .Field("player2Run", &Level17::player2Run)
        .Field("playerRun1", &Level17::playerRun1)
        .Field("playerRun2", &Level17::playerRun2)
        .Field("player1Rotate", &Level17::player1Rotate)
        .Field("player2Rotate", &Level17::player2Rotate)
        .Field("playerRunWithPeople1", &Level17::playerRunWithPeople1)
        .Field("playerRunWithPeople2", &Level17::playerRunWithPeople2)
        .Field("people1", &Level17::people1)
        .Field("people2", &Level17::people2)
        .Field("banana1", &Level17::banana1)
        .Field("banana2", &Level17::banana2)
        .Field("bg3", &Level17::bg3)
        .Field("bg4", &Level17::bg4)
        .Field("satelliteFire", &Level17::satelliteFire)
        .Field("ray", &Level17::ray)
        .Field("role0Stand", &Level17::role0Stand)
        .Field("role0Stand2", &Level17::role0Stand2)
        .Field("holyLight", &Level17::holyLight)
        .Field("goldenRole0", &Level17::goldenRole0)
        .Field("role0Run", &Level17::role0Run)
        .Field("body", &Level17::body)
        .Field("role0WithPeople", &Level17::role0WithPeople)
        .Field("banana", &Level17::banana)
        .Field("dummy", &Level17::dummy)
        .Field("dummyHead", &Level17::dummyHead)
        .Field("role0Fly", &Level17::role0Fly)
        .Field("role0Down", &Level17::role0Down)
        .Field("role0Down2", &Level17::role0Down2)
        .Field("role1", &Level17::role1)
        .Field("smoke", &Level17::smoke)
        .Field("DemonsSummonCircle", &Level17::DemonsSummonCircle)
        .Field("DemonsSummonCircle2", &Level17::DemonsSummonCircle2)
        .Field("boomEffect", &Level17::boomEffect)
        .Field("role4Run", &Level17::role4Run)
        .Field("role4Run1", &Level17::role4Run1)
        .Field("role4Run2", &Level17::role4Run2)
        .Field("Role0BeDragged", &Level17::Role0BeDragged)
        .Field("props", &Level17::props)
        .Field("getL17Banana", &Level17::getL17Banana)
        .Field("click", &Level17::click);
    // The tap handlers are registered beside the steps that run them. The private steps, such as
    // StartRace and BananaCheck, are reached from the timelines alone and need no name.
    t.Method("Init", &Level17::Init)
        .Method("ChangeBG", &Level17::ChangeBG)
        .Method("GetL17Banana", &Level17::GetL17Banana)
        .Method("SetL17Banana1", &Level17::SetL17Banana1)
        .Method("SetL17Banana2", &Level17::SetL17Banana2)
        .Method("ClickRole1", &Level17::ClickRole1)
        .Method("ClickDummy", &Level17::ClickDummy)
        .Method("ClickRole4", &Level17::ClickRole4)
        .Method("ClickDemon", &Level17::ClickDemon)
        .Method("ClickHoly", &Level17::ClickHoly)
        .Method("PeopleDrop", &Level17::PeopleDrop)
        .Method("Role1Drop", &Level17::Role1Drop);
}

void Level17::Init() {
    LevelBase::Init();
    // The peel and Dot wait beside the screen until they come in, at every shape; every figure
    // that leaves the race leaves as far.
    for (RectTransform* waiting : {banana.Get(), role4Run.Get()})
        if (waiting) {
            const Vector2 at = waiting->AnchoredPosition();
            waiting->SetAnchoredPosition({FittedX(at.x), at.y});
        }
    // The system button opens before the opening chat is loaded. The race does not start here: it
    // waits for the chat's changBG event, and without the prefab nothing in this method would
    // start it.
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level17::ChangeBG);
}

void Level17::OnClose() {
    // The timelines go before the base class closes, so that no callback of theirs runs on a level
    // that is already shut down. mainSeq is in m_Timelines as well.
    mainSeq.Kill();
    m_Timelines.KillAll();
    LevelBase::OnClose();
}

// --- the race ---

void Level17::ChangeBG() {
    Image* mask = blackMask.Get();
    // Without the black mask neither the fade nor the race timeline is set up.
    if (!mask) return;
    DormitoryChat* opening = dormitory.Get();
    // The timer is held back here with timerOnClear, because the clear picture comes before the
    // race does. StartRace starts it at second 6.
    PuzzleStartSteps steps{
        .waitBefore = 1, .holdBlack = 2, .openOnBlack = false, .timerOnClear = false};
    steps.onStart = [this] { ShowGoalInBag(*this, m_WindowBag.Get()); };
    m_Timelines.Add(
        PuzzleStart(*this, *mask, opening ? opening->GetGameObject() : nullptr, std::move(steps)));
    // The clock of the race, in seconds from the end of the chat: start at 6, banana open to taps
    // at 7, check at 15, signs open at 16, time up at 18. The player thus has eight seconds for
    // the banana and two for a sign. Killing mainSeq cancels whatever is still ahead, which is how
    // a choice stops the later steps.
    mainSeq = m_Timelines.Add(OwnedSequence(this));
    mainSeq.InsertCallback(6, [this] { StartRace(); });
    mainSeq.InsertCallback(7, [this] {
        if (Image* pick = getL17Banana.Get()) pick->SetRaycastTarget(true);
    });
    mainSeq.InsertCallback(15, [this] { BananaCheck(); });
    mainSeq.InsertCallback(16, [this] { CatchInput(0, 3, true); });
    mainSeq.InsertCallback(18, [this] { TimeUp(); });
}

void Level17::StartRace() {
    SetShown(player1Run.Get(), true);
    SetShown(player2Run.Get(), true);
    SetShown(role0Run.Get(), true);
    SetShown(player1Stand.Get(), false);
    SetShown(player2Stand.Get(), false);
    SetShown(role0Stand.Get(), false);
    // This tween is later killed by its target, in StopTheRace or in ClickRole4, so no handle is
    // kept.
    if (RectTransform* track = bg.Get())
        Owned(TweenMoveX(*track, FittedX(kTrackEnd), kRaceTime).SetEase(Ease::Linear), this);
    if (RectTransform* pip = role0Run.Get())
        Owned(TweenMoveX(*pip, 0, 1.0).SetEase(Ease::Linear), this);
    // Each twin takes its place, then overtakes and falls back without end.
    auto twin = [this](RectTransform* runner, float place, double time, Sequence& loop, float other,
                       double there, double back) {
        if (!runner) return;
        // The completion runs seconds later, so it holds a Ref and looks the runner up again. The
        // loop is kept as a pointer because the sequence it fills is a member that outlives this
        // call.
        Ref<RectTransform> ref = runner;
        Sequence* loopRef = &loop;
        m_Timelines.Add(Owned(TweenMoveX(*runner, place, time).SetEase(Ease::Linear), this))
            .OnComplete([this, ref, loopRef, place, other, there, back] {
                RectTransform* r = ref.Get();
                if (!r) return;
                *loopRef = m_Timelines.Add(OwnedSequence(this));
                // The last step brings the runner back to place, where the loop began, so the
                // restart shows no jump.
                loopRef->SetLoops(-1, LoopType::Restart);
                loopRef->AppendInterval(3);
                loopRef->Append(TweenMoveX(*r, other, there).SetEase(Ease::Linear));
                loopRef->AppendInterval(3);
                loopRef->Append(TweenMoveX(*r, place, back).SetEase(Ease::Linear));
            });
    };
    // Twin 1 takes 200 after 3 seconds, then repeats 3 + 4 + 3 + 3 = 13 seconds. Twin 2 takes -200
    // after 4 seconds and repeats 3 + 4 + 3 + 4 = 14, so the two slowly drift apart in rhythm and
    // the lead changes unevenly.
    twin(player1Run.Get(), 200, 3, player1Seq, -200, 4, 3);
    twin(player2Run.Get(), -200, 4, player2Seq, 200, 4, 4);
    if (Window_Top* top = m_windowTop.Get()) StartLevelTimer(*this, *top);
    // Prop 0 is the banana. Its picture takes input a second later, when the drop is over.
    DropIn(0);
}

// Must come before new moves of the track or the twins: the old tweens would pull at the same x,
// and a new track move started earlier would be killed along with the old one.
void Level17::StopTheRace() {
    if (RectTransform* track = bg.Get()) Tweens::Kill(track);
    player1Seq.Kill();
    player2Seq.Kill();
}

// An index past the end of the list and an empty entry both give null, so DropIn and Leave simply
// skip a prop the scene lacks. Index 0 is the banana, 1 to 3 the signs, 4 and 5 the final pair.
RectTransform* Level17::Prop(size_t i) const {
    return i < props.size() ? props[i].Get() : nullptr;
}

void Level17::DropIn(size_t prop) {
    RectTransform* rect = Prop(prop);
    if (!rect) return;
    SetShown(rect->GetGameObject(), true);
    // From() makes the present height the goal and kPropAbove the start, so the prop comes to rest
    // where it stood when the call was made. Its height must be the resting one at that moment.
    Owned(TweenMoveY(*rect, kPropAbove, kPropTime).From().SetEase(Ease::OutBack), this);
}

void Level17::Leave(size_t prop) {
    if (RectTransform* rect = Prop(prop))
        Owned(TweenMoveY(*rect, kPropAbove, kPropTime).SetEase(Ease::InBack), this);
}

// The range leaves out its end: 0 to 3 means the three signs, 3 to 5 the final pair. These indexes
// lie one below those of the props, because the banana has a picture of its own and no place in
// click.
void Level17::CatchInput(size_t from, size_t to, bool on) {
    for (size_t i = from; i < to && i < click.size(); ++i)
        if (Image* target = click[i].Get()) target->SetRaycastTarget(on);
}

void Level17::BananaCheck() {
    // With the banana in hand the level goes on, so no ending is claimed and mainSeq keeps running
    // towards 16 and 18.
    if (isGetBanana) {
        SetShown(wrestler.Get(), true);
        if (Window_Bag* bag = m_WindowBag.Get()) bag->DeleteItem("L17Banana");
        for (size_t i = 1; i <= 3; ++i) DropIn(i);
        return;  // the click targets open a second later on the race timeline
    }
    if (!m_Ending.Begin(*this, EndingClaim::kNoAchievement)) return;
    Failed(0, 0, 8);
    // Drops the steps at 16 and 18, so the signs do not open to taps during this ending.
    mainSeq.Kill();
    if (Image* pick = getL17Banana.Get()) pick->SetRaycastTarget(false);
    Leave(0);
    SetShown(banana.Get(), true);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    // The peel starts once the banana has left and slides for three seconds, reaching x 0 at
    // second 4, just as the slip begins.
    seq.InsertCallback(1, [this] {
        if (RectTransform* peel = banana.Get())
            Owned(TweenMoveX(*peel, 0, 3.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(4, [this] {
        PlayEffect(SoundName::effect_bananapeel);
        if (RectTransform* peel = banana.Get())
            Owned(TweenJump(*peel, {FittedX(-450), 90, 0}, 300, 1, 1.0), this);
        SetShown(role0Run.Get(), false);
        // Pip's flight is two moves of half a second, up to -75 and then down to -240, under one
        // turn of a full second. He lands at second 5, when the fallen figure and the smoke take
        // his place.
        if (RectTransform* fly = role0Fly.Get()) {
            SetShown(fly->GetGameObject(), true);
            Owned(TweenMoveY(*fly, -75, 0.5), this);
            Owned(TweenRotate(*fly, {0, 0, -60}, 1.0, RotateMode::Shortest), this);
        }
    });
    seq.InsertCallback(4.5, [this] {
        if (RectTransform* fly = role0Fly.Get())
            Owned(TweenMoveY(*fly, -240, 0.5).SetEase(Ease::OutSine), this);
    });
    seq.InsertCallback(5, [this] {
        // The race runs on through the slip and stops at the landing. The loops must be dead
        // before the twins get their way out of the picture.
        StopTheRace();
        for (RectTransform* twin : {player1Run.Get(), player2Run.Get()})
            if (twin) Owned(TweenMoveX(*twin, FittedX(500), 1.5), this);
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Owned(TweenScale(puff->Transform(), 1.2f, 1.0), this);
            Owned(TweenFade(*puff, 0, 1.0), this);
        }
        SetShown(role0Fly.Get(), false);
        SetShown(role0Down.Get(), true);
        PlayEffect(SoundName::effect_hit);
    });
}

void Level17::TimeUp() {
    if (!m_Ending.Begin(*this, EndingClaim::kNoAchievement)) return;
    Failed(0, 0, 5);
    mainSeq.Kill();
    CatchInput(0, 3, false);
    for (size_t i = 1; i <= 3; ++i) Leave(i);
    // Ned comes when the signs are gone. This path leaves out PeopleDrop, which ClickRole1 adds to
    // the same fall.
    m_Timelines.Add(DelayCall(this, 1, [this] { Role1Drop(); }));
}

// Taking the banana changes nothing at once. BananaCheck reads the flag at second 15, so it has to
// be set by then.
void Level17::GetL17Banana() {
    isGetBanana = true;
}

void Level17::SetL17Banana1() {
    BananaOnTwin(true);
}

void Level17::SetL17Banana2() {
    BananaOnTwin(false);
}

void Level17::BananaOnTwin(bool first) {
    if (!m_Ending.Begin(*this, EndingClaim::kNoAchievement)) return;
    Failed(0, 0, 6);
    // The kill matters even though the ending is claimed: with isGetBanana set, BananaCheck does
    // not ask for the claim and would still lower the signs in the middle of this ending.
    mainSeq.Kill();
    // The five Refs pick one twin's parts and are copied into the callbacks, so both throws share
    // one timeline. For twin 1, first is true and twin 2 is the other.
    Ref<RectTransform> peel = first ? banana1 : banana2;
    Ref<RectTransform> runner = first ? player1Run : player2Run;
    Ref<RectTransform> other = first ? player2Run : player1Run;
    Ref<GameObject> spin = first ? player1Rotate : player2Rotate;
    Ref<GameObject> figure = first ? playerRun1 : playerRun2;
    if (RectTransform* b = peel.Get()) {
        SetShown(b->GetGameObject(), true);
        Owned(TweenMoveX(*b, 0, 1.0).SetEase(Ease::Linear), this);
    }
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this, peel, runner, other, spin, figure, first] {
        // Comes first because this step gives the track and both twins new moves.
        StopTheRace();
        if (RectTransform* pip = role0Run.Get()) Owned(TweenMoveX(*pip, FittedX(-500), 0.2), this);
        if (RectTransform* o = other.Get()) {
            Tween fallBack = Owned(TweenMoveX(*o, FittedX(-500), 0.2), this);
            // Twin 2 falls back out of the picture when twin 1 slips.
            if (first) fallBack.OnComplete([other] { SetShown(other.Get(), false); });
        }
        // The rest of the track passes in two seconds, while Pip and the other twin are swept left
        // to -500 in 0.2. Together they make the spinning twin seem to shoot ahead.
        if (RectTransform* track = bg.Get())
            Owned(TweenMoveX(*track, FittedX(kTrackEnd), 2.0).SetEase(Ease::Linear), this);
        SetShown(peel.Get(), false);
        SetShown(spin.Get(), true);
        SetShown(figure.Get(), false);
        if (RectTransform* r = runner.Get())
            Owned(TweenMoveX(*r, 0, 0.5).SetEase(Ease::Linear), this);
        PlayEffect(SoundName::effect_bananapeel);
    });
    seq.InsertCallback(3, [this, runner, first] {
        PlayEffect(SoundName::effect_whistle);
        if (RectTransform* r = runner.Get()) {
            // The slipped twin leaves to the right at second 3. Twin 2 is also hidden once it is
            // out; twin 1 stays shown.
            Tween away = Owned(TweenMoveX(*r, FittedX(500), 1.0), this);
            if (!first) away.OnComplete([runner] { SetShown(runner.Get(), false); });
        }
    });
}

void Level17::PeopleDrop() {
    SetShown(playerRun1.Get(), false);
    SetShown(playerRun2.Get(), false);
    SetShown(playerRunWithPeople1.Get(), true);
    SetShown(playerRunWithPeople2.Get(), true);
    // The running figures are swapped at once, while the fans need 0.2 seconds to fall from 1014.5
    // to the height they have in the scene.
    for (RectTransform* fan : {people1.Get(), people2.Get()}) {
        if (!fan) continue;
        SetShown(fan->GetGameObject(), true);
        Owned(TweenMoveY(*fan, 1014.5f, 0.2).From().SetEase(Ease::Linear), this);
    }
}

void Level17::Role1Drop() {
    if (RectTransform* ned = role1.Get()) {
        SetShown(ned->GetGameObject(), true);
        Owned(TweenMoveY(*ned, 1000, 0.5).From().SetEase(Ease::Linear), this);
    }
    // Half a second is the length of Ned's fall, so the hit, the smoke and the stop of the race
    // come as he lands. He then bounces away to the left while the twins run off to the right.
    m_Timelines.Add(DelayCall(this, 0.5, [this] {
        StopTheRace();
        for (RectTransform* twin : {player1Run.Get(), player2Run.Get()})
            if (twin) Owned(TweenMoveX(*twin, FittedX(600), 2.0), this);
        if (RectTransform* ned = role1.Get())
            Owned(TweenJump(*ned, {FittedX(-600), 435, 0}, 300, 1, 1.0), this);
        if (Image* puff = smoke.Get()) {
            SetShown(puff->GetGameObject(), true);
            Owned(TweenScale(puff->Transform(), 1.2f, 1.0), this);
            Owned(TweenFade(*puff, 0, 1.0), this);
        }
        SetShown(role0Run.Get(), false);
        SetShown(role0Down2.Get(), true);
        PlayEffect(SoundName::effect_hit);
    }));
}

// --- the signs of help ---

void Level17::LeaveSigns() {
    // Without this, time would still run out at second 18. After ClickRole4, which claims no
    // ending, TimeUp would win the claim and fail the level while Dot is helping.
    mainSeq.Kill();
    CatchInput(0, 3, false);
    for (size_t i = 1; i <= 3; ++i) Leave(i);
}

void Level17::ClickRole1() {
    // The claim comes before the award, so a second tap cannot award twice. This ending is awarded
    // although the level counts as failed.
    if (!m_Ending.Begin(*this, 1)) return;
    m_Ending.Award(*this, 1);
    Failed(0, 0, 5);
    LeaveSigns();
    // Both drops start together: the fans land after 0.2 seconds, Ned after 0.5, and his landing
    // stops the race.
    m_Timelines.Add(DelayCall(this, 1, [this] {
        PeopleDrop();
        Role1Drop();
    }));
}

void Level17::ClickDummy() {
    if (!m_Ending.Begin(*this, EndingClaim::kNoAchievement)) return;
    Failed(0, 0, 8);
    LeaveSigns();
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this] {
        PeopleDrop();
        SetShown(body.Get(), false);
        SetShown(role0WithPeople.Get(), true);
        if (RectTransform* d = dummy.Get()) {
            SetShown(d->GetGameObject(), true);
            Owned(TweenMoveY(*d, 1000, 0.2).From(), this);
        }
    });
    seq.InsertCallback(3, [this] {
        RectTransform* head = dummyHead.Get();
        if (!head) return;
        // The head turns faster through 180 degrees and slower through 360, two seconds in all.
        // That matches its sideways move, while the bounce down to 55 is over after the first
        // second. The next move starts at second 5, when these are done.
        Sequence spin = m_Timelines.Add(OwnedSequence(this));
        spin.Append(TurnBy(*head, -180, 1.0).SetEase(Ease::InCubic));
        spin.Append(TurnBy(*head, -360, 1.0).SetEase(Ease::OutCubic));
        Owned(TweenMoveX(*head, 350, 2.0), this);
        Owned(TweenMoveY(*head, 55, 1.0).SetEase(Ease::OutBounce), this);
    });
    seq.InsertCallback(5, [this] {
        if (RectTransform* head = dummyHead.Get())
            Owned(TweenMove(*head, {200, 24, 0}, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(6, [this] {
        StopTheRace();
        for (RectTransform* twin : {player1Run.Get(), player2Run.Get()})
            if (twin) Owned(TweenMoveX(*twin, FittedX(600), 2.0), this);
        if (RectTransform* head = dummyHead.Get()) {
            // The head gets the level itself as parent before its new moves start, because their
            // goals are positions under the parent. Under the dummy it would also be carried along
            // by the dummy's own jump.
            head->SetParent(&Transform(), true);
            Owned(TweenMoveX(*head, FittedX(550), 1.0).SetEase(Ease::Linear), this);
            Owned(TurnBy(*head, -720, 1.0), this);
        }
        if (RectTransform* d = dummy.Get()) Owned(Jump(*d, {FittedX(475), 65, 0}, 400), this);
        SetShown(role0Run.Get(), false);
        if (RectTransform* fly = role0Fly.Get()) {
            SetShown(fly->GetGameObject(), true);
            Owned(Jump(*fly, {FittedX(580), 95, 0}, 300), this);
            Owned(TurnBy(*fly, -40, 1.0), this);
        }
    });
}

void Level17::ClickRole4() {
    // This tap only asks whether an ending has begun and claims none, since the level goes on to
    // the final pair. ClickDemon or ClickHoly makes the claim.
    if (m_Ending.Begun() || IsEndingUnderway()) return;
    LeaveSigns();
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this] {
        PeopleDrop();
        if (RectTransform* dot = role4Run.Get())
            Owned(TweenMoveX(*dot, 185, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(2, [this] {
        SetShown(wrestler.Get(), true);
        SetShown(role0Run.Get(), false);
        SetShown(Role0BeDragged.Get(), true);
        if (RectTransform* track = bg.Get()) {
            // The long run to the track's end has to stop first, or it would fight the one-second
            // move to -3000. ClickDemon later covers the remaining stretch to kTrackEnd.
            Tweens::Kill(track);
            Owned(TweenMoveX(*track, FittedX(-3000), 1.0).SetEase(Ease::Linear), this);
        }
        if (RectTransform* dot = role4Run.Get())
            Owned(TweenMoveX(*dot, -227, 1.0).SetEase(Ease::Linear), this);
        // The loops end before the twins are sent left, so that their next step cannot bring them
        // back into the picture.
        player1Seq.Kill();
        player2Seq.Kill();
        for (RectTransform* twin : {player1Run.Get(), player2Run.Get()})
            if (twin) Owned(TweenMoveX(*twin, FittedX(-600), 0.2), this);
    });
    seq.InsertCallback(3, [this] {
        if (RectTransform* pip = role0Stand.Get()) {
            // Pip's standing figure, hidden since the start of the race, is placed before it is
            // shown, at the spot where the dragging ends.
            pip->SetAnchoredPosition({-250, -175});
            SetShown(pip->GetGameObject(), true);
        }
        SetShown(Role0BeDragged.Get(), false);
        if (RectTransform* dot = role4Run.Get()) Owned(TweenMoveX(*dot, FittedX(600), 0.5), this);
        DropIn(4);
        DropIn(5);
    });
    // Props 4 and 5 start down at second 3 and hang still at 4, when their targets, click 3 and 4,
    // open. This timeline sets no limit for the choice, and the race's own limit is gone with
    // mainSeq.
    seq.InsertCallback(4, [this] { CatchInput(3, 5, true); });
}

void Level17::FinalPairGoes() {
    mainSeq.Kill();
    // Closes both targets at once, so the pair takes no taps while it moves away.
    CatchInput(3, 5, false);
    Leave(4);
    Leave(5);
}

void Level17::ClickDemon() {
    if (!m_Ending.Begin(*this, 0)) return;
    m_Ending.Award(*this, 0);
    Success(1, 1, 11);
    FinalPairGoes();
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this] {
        PlayEffect(SoundName::effect_summon);
        if (Image* circle = DemonsSummonCircle.Get()) {
            Owned(TweenScale(circle->Transform(), 1.0f, 1.0), this);
            Owned(TweenFade(*circle, 1, 1.0), this);
        }
    });
    // The second circle's light is full at 3.5, the moment the first blast appears.
    seq.InsertCallback(2.5, [this] {
        if (Image* light = DemonsSummonCircle2.Get()) Owned(TweenFade(*light, 1, 1.0), this);
    });
    // Tests the index, so a scene with fewer blast pictures skips the missing ones. The callbacks
    // hold copies of this helper, since they run after the method has returned.
    auto boom = [this](size_t i, bool shown) {
        if (i < boomEffect.size()) SetShown(boomEffect[i].Get(), shown);
    };
    seq.InsertCallback(3.5, [boom] { boom(0, true); });
    seq.InsertCallback(3.6, [boom] { boom(1, true); });
    // The third blast replaces the first two, and Dot's figure is changed in the same step, so the
    // swap happens under the blast. Speed 0 freezes her legs until second 5.2, when the blast has
    // faded and she runs again.
    seq.InsertCallback(3.7, [this, boom] {
        boom(2, true);
        boom(0, false);
        boom(1, false);
        if (RectTransform* dot = role4Run.Get()) {
            if (auto* legs = dot->GetGameObject()->GetComponent<FrameAnimator>()) legs->SetSpeed(0);
            dot->SetAnchoredPosition({-120, -175});
        }
        SetShown(role4Run1.Get(), false);
        SetShown(role4Run2.Get(), true);
    });
    seq.InsertCallback(4.2, [this] {
        // The circle vanishes at once, while the last blast and the light take a second to fade.
        // Its own fade in ended at second 2, so no tween is left to bring the colour back.
        if (Image* circle = DemonsSummonCircle.Get()) circle->SetColor({1, 1, 1, 0});
        if (boomEffect.size() > 2)
            if (GameObject* last = boomEffect[2].Get())
                if (auto* image = last->GetComponent<Image>())
                    Owned(TweenFade(*image, 0, 1.0), this);
        if (Image* light = DemonsSummonCircle2.Get()) Owned(TweenFade(*light, 0, 1.0), this);
    });
    seq.InsertCallback(5.2, [this] {
        if (RectTransform* dot = role4Run.Get())
            if (auto* legs = dot->GetGameObject()->GetComponent<FrameAnimator>()) legs->SetSpeed(1);
        SetShown(role0Stand.Get(), false);
        SetShown(Role0BeDragged.Get(), true);
        // Takes the track from -3000 to its end by second 6.2, well before the closing picture at
        // 8 moves it again.
        if (RectTransform* track = bg.Get())
            Owned(TweenMoveX(*track, FittedX(kTrackEnd), 1.0), this);
    });
    seq.InsertCallback(5.3, [this] {
        if (RectTransform* w = wrestler.Get()) {
            Owned(TweenMoveY(*w, 1000, 1.0), this);
            Owned(TurnBy(*w, 360, 1.0), this);
        }
    });
    seq.InsertCallback(6, [this] {
        PlayEffect(SoundName::effect_whistle);
        if (RectTransform* dot = role4Run.Get()) Owned(TweenMoveX(*dot, FittedX(1000), 1.0), this);
    });
    seq.InsertCallback(8, [this] {
        if (RectTransform* track = bg.Get())
            ClosingAnimation(*this, *track, {4100, 0}, FittedX(-4800));
    });
}

void Level17::ClickHoly() {
    if (!m_Ending.Begin(*this, 2)) return;
    m_Ending.Award(*this, 2);
    Failed(0, 0, 15);
    FinalPairGoes();
    // Both fades of the mask take one second, so a scene change placed a second after fade(1)
    // happens on full black. The picture of bg4 comes in at second 2 and goes at 7 in this way.
    auto fade = [this](float alpha) {
        if (Image* mask = blackMask.Get()) Owned(TweenFade(*mask, alpha, 1.0), this);
    };
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1, [this, fade] {
        if (Window_Top* top = m_windowTop.Get()) top->OnClose();
        if (Window_Bag* bag = m_WindowBag.Get()) bag->OnClose();
        fade(1);
    });
    seq.InsertCallback(2, [this] { SetShown(bg4.Get(), true); });
    seq.InsertCallback(3, [fade] { fade(0); });
    seq.InsertCallback(4, [this] {
        PlayEffect(SoundName::effect_holdingFire);
        if (Image* fire = satelliteFire.Get())
            Owned(TweenFade(*fire, 1, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(5, [this] {
        PlayEffect(SoundName::effect_fireLight);
        SetShown(ray.Get(), true);
    });
    seq.InsertCallback(6, [fade] { fade(1); });
    seq.InsertCallback(7, [this, fade] {
        SetShown(bg4.Get(), false);
        fade(0);
    });
    seq.InsertCallback(8, [this] {
        // Plays as a loop through the golden change and is ended by StopEffectLoop at second 10,
        // when the gold figure, fading in for two seconds, is complete.
        SoundManager::Instance()->PlayEffect(SoundName::effect_current, true);
        SetShown(role0Stand2.Get(), true);
        SetShown(role0Stand.Get(), false);
        SetShown(holyLight.Get(), true);
        if (Image* gold = goldenRole0.Get()) Owned(TweenFade(*gold, 1, 2.0), this);
    });
    seq.InsertCallback(10, [this] {
        SetShown(role0Stand2.Get(), false);
        if (RectTransform* light = holyLight.Get()) Owned(TweenScaleX(*light, 0, 1.0), this);
        SoundManager::Instance()->StopEffectLoop();
    });
    seq.InsertCallback(11, [this] {
        SetShown(bg3.Get(), true);
        RectTransform* track = bg.Get();
        if (!track) return;
        // The golden figure becomes a child of the track before the closing move, so that it
        // travels with the track instead of staying in place on the screen.
        if (Image* gold = goldenRole0.Get()) gold->Transform().SetParent(track, true);
        GameObject* cut = ClosingAnimation(*this, *track, {3375, 0}, FittedX(kTrackEnd), false);
        // The closing picture is needed again two seconds later and is held as a Ref, so the last
        // move is skipped if it is gone by then. That move runs from second 13 to 15.
        Ref<GameObject> cutRef = cut;
        m_Timelines.Add(DelayCall(this, 2.0, [this, cutRef] {
            if (GameObject* c = cutRef.Get())
                Owned(TweenMoveX(c->Transform(), 2625, 2.0).SetEase(Ease::Linear), this);
        }));
    });
}

}  // namespace tessaly
