/*
 * Runs a library puzzle after a dormitory opening: ChangeBG goes through black to the scene, and
 * the four SetL33 methods each play one outcome. Each of those first asks m_Ending for the claim
 * and leaves if it is refused, so two outcomes do not play over each other. It then reports the
 * result, swaps the standing pose for an acting one and runs timed steps that end in the award,
 * where there is one. ClickBook stands apart: it claims nothing and only prepares the book for the
 * scissors.
 */
#include "levels/Level33.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

void Play(SoundName clip) {
    SoundManager::Instance()->PlayEffect(clip);
}

}  // namespace

void Level33::Describe(TypeBuilder<Level33>& t) {
    t.Field("blackMask", &Level33::blackMask)
        .Field("targetBook", &Level33::targetBook)
        .Field("role0Stand", &Level33::role0Stand)
        .Field("role0Down", &Level33::role0Down)
        .Field("role0Down2", &Level33::role0Down2)
        .Field("stoolWithRole0", &Level33::stoolWithRole0)
        .Field("ReferenceBookWithRole0", &Level33::ReferenceBookWithRole0)
        .Field("BookWithPaperWithRole0", &Level33::BookWithPaperWithRole0)
        .Field("role0Take", &Level33::role0Take)
        .Field("bookInHand", &Level33::bookInHand)
        .Field("role0Shy", &Level33::role0Shy)
        .Field("role0Fly", &Level33::role0Fly)
        .Field("role4Take", &Level33::role4Take)
        .Field("role4Happy", &Level33::role4Happy)
        .Field("role4Angry", &Level33::role4Angry)
        .Field("role4Kick", &Level33::role4Kick)
        .Field("role4StandOnRole0", &Level33::role4StandOnRole0)
        .Field("stoolWithRole4", &Level33::stoolWithRole4)
        .Field("brokenStool", &Level33::brokenStool)
        .Field("brokenStool2", &Level33::brokenStool2)
        .Field("smoke", &Level33::smoke)
        .Field("role4Book", &Level33::role4Book)
        .Field("haveWord", &Level33::haveWord)
        .Field("noWord", &Level33::noWord)
        .Field("clickBook", &Level33::clickBook)
        .Field("clickBookWithScissors", &Level33::clickBookWithScissors)
        .Field("isWord", &Level33::isWord)
        .Field("willHaveWord", &Level33::willHaveWord)
        .Field("bookBeCutted", &Level33::bookBeCutted)
        .Field("manager", &Level33::manager)
        .Field("boomChat", &Level33::boomChat)
        .Field("dormitoryRoom", &Level33::dormitoryRoom);
    // StoolBreaks is not registered: it is a private step that the two stool methods call from
    // their timed callbacks.
    t.Method("Init", &Level33::Init)
        .Method("ChangeBG", &Level33::ChangeBG)
        .Method("SetL33Stool1", &Level33::SetL33Stool1)
        .Method("SetL33Stool2", &Level33::SetL33Stool2)
        .Method("SetL33ReferenceBook", &Level33::SetL33ReferenceBook)
        .Method("SetL33BookWithPaper", &Level33::SetL33BookWithPaper)
        .Method("ClickBook", &Level33::ClickBook);
}

void Level33::Init() {
    LevelBase::Init();
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level33::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

// The mask is required here: without it the method returns before PuzzleStart, and the opening is
// not replaced by the puzzle.
void Level33::ChangeBG() {
    Image* mask = blackMask.Get();
    if (!mask) return;
    // The step runs in the level's own fade, so it never outlives it.
    PuzzleStartSteps steps;
    // Runs while the screen is black, so the room vanishes and the goal appears in the bag without
    // the player seeing the change.
    steps.onBlack = [this] {
        SetShown(dormitoryRoom, false);
        ShowGoalInBag(*this, m_WindowBag.Get());
    };
    // PuzzleStart gets the opening's object, or null when the prefab was never loaded. The steps
    // are moved into it, so they must be complete before this call and not used after it.
    PuzzleStart(*this, *mask, dormitory.Get() ? dormitory->GetGameObject() : nullptr,
                std::move(steps));
}

// Shared by both stool endings. The dust grows to 1.2 while it fades to 0 over the same second;
// nothing here restores its scale or alpha, so it is made for one break per run of the level. The
// crash sounds even if the smoke image is missing.
void Level33::StoolBreaks() {
    Play(SoundName::effect_brokenwood);
    if (Image* dust = smoke.Get()) {
        SetShown(dust->GetGameObject(), true);
        Owned(TweenScale(dust->Transform(), 1.2f, 1.0), this);
        Owned(TweenFade(*dust, 0, 1.0), this);
    }
}

void Level33::SetL33Stool1() {
    // Claimed before anything changes on screen: a refused claim must leave the poses and the
    // result untouched. The number is the same one given to Award below.
    if (!m_Ending.Begin(*this, 2)) return;
    // The stool breaks under Pip; the crash disturbs Dot's reading.
    Failed(0, 0, 5);
    ShowInstead(role0Stand, stoolWithRole0);
    // Times are absolute from the start: the stool breaks at 1 s, Dot turns angry at 2 s, and the
    // kick and the award come at 3 s. The callbacks capture this directly, which relies on the
    // sequence belonging to the level.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [this] {
        StoolBreaks();
        ShowInstead(stoolWithRole0, role0Down2);
        SetShown(brokenStool2, true);
    });
    seq.InsertCallback(2.0, [this] { ShowInstead(role4Take, role4Angry); });
    seq.InsertCallback(3.0, [this] {
        Play(SoundName::effect_hit);
        m_Ending.Award(*this, 2);
        ShowInstead(role4Angry, role4Kick);
        SetShown(role0Down2, false);
        // The flying Pip is a separate object from the fallen one hidden just above. Move and
        // rotation share the same second and easing, so he arrives and stops turning together, 4 s
        // after the start.
        if (RectTransform* pip = role0Fly.Get()) {
            SetShown(pip->GetGameObject(), true);
            Owned(TweenMove(*pip, {600, 80, 0}, 1.0).SetEase(Ease::InCubic), this);
            Owned(TweenRotate(*pip, {0, 0, 0}, 1.0).SetEase(Ease::InCubic), this);
        }
    });
}

void Level33::SetL33Stool2() {
    if (!m_Ending.Begin(*this, 1)) return;
    // Dot climbs the stool instead; it breaks and she lands on Pip.
    Failed(0, 0, 3);
    // Only Dot's pose changes now; Pip keeps standing until the stool breaks a second later and
    // his fallen pose replaces the standing one.
    ShowInstead(role4Take, stoolWithRole4);
    DelayCall(this, 1.0, [this] {
        StoolBreaks();
        m_Ending.Award(*this, 1);
        SetShown(stoolWithRole4, false);
        ShowInstead(role0Stand, role0Down);
        SetShown(role4StandOnRole0, true);
        SetShown(brokenStool, true);
    });
}

void Level33::SetL33ReferenceBook() {
    // This failure has no achievement, so it claims with kNoAchievement and has no Award call. The
    // claim still matters: it keeps the other outcomes from starting over it.
    if (!m_Ending.Begin(*this, EndingClaim::kNoAchievement)) return;
    // Shoes on a library book: the librarian comes running.
    Failed(0, 0, 5);
    ShowInstead(role0Stand, ReferenceBookWithRole0);
    Sequence seq = OwnedSequence(this);
    if (RectTransform* librarian = manager.Get())
        seq.Insert(1.0, TweenMoveX(*librarian, 250, 0.5).SetEase(Ease::Linear));
    // The librarian slides in from 1.0 to 1.5 s, so the shout pops up just as the slide ends. The
    // time is absolute, so the shout still comes at 1.5 s if the librarian is missing.
    seq.InsertCallback(1.5, [this] {
        if (RectTransform* shout = boomChat.Get()) {
            SetShown(shout->GetGameObject(), true);
            Owned(TweenShakeRotation(*shout, 1.0, 10.0f, 100, 90, true), this);
        }
    });
}

void Level33::SetL33BookWithPaper() {
    if (!m_Ending.Begin(*this, 0)) return;
    // A wrapped dictionary is no bare library book: Pip reaches the top shelf.
    Success(1, 1, 5);
    ShowInstead(role0Stand, BookWithPaperWithRole0);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [] { Play(SoundName::effect_liu); });
    if (RectTransform* pip = role0Take.Get()) {
        // The jump: up to 380 between 1 and 2 s, slowing towards the top, then down to 219 between
        // 2 and 3 s, gaining speed. The two moves meet at 2 s without overlapping, which matters
        // because both drive the same y.
        seq.Insert(1.0, TweenMoveY(*pip, 380, 1.0).SetEase(Ease::OutCubic));
        seq.Insert(2.0, TweenMoveY(*pip, 219, 1.0).SetEase(Ease::InCubic));
    }
    // At the top of the jump: the book leaves the shelf and appears in the hand in one step.
    seq.InsertCallback(2.0, [this] { ShowInstead(targetBook, bookInHand); });
    // Waits for the landing at 3 s; an earlier swap would replace the jumping Pip in mid-air.
    seq.InsertCallback(3.0, [this] {
        m_Ending.Award(*this, 0);
        ShowInstead(role0Take, role0Shy);
        SetShown(role4Happy, true);
    });
}

// Starts the book's change to its wordless page and, one second after the tap, lets the scissors
// target receive input. A further tap before or after that only sets the same two flags again.
void Level33::ClickBook() {
    Play(SoundName::effect_pageturning);
    if (FrameAnimator* book = role4Book.Get()) book->SetBool("HaveWordToNoWord", true);
    DelayCall(this, 1.0, [this] {
        if (Image* target = clickBookWithScissors.Get()) target->SetRaycastTarget(true);
    });
}

}  // namespace tessaly
