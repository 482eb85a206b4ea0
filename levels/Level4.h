#pragma once
// Level 4, Halloween night: Pip walks Dot home down a scrolling street while the level timer
// turns; surviving to its end is the win. An open window lets a monster look out (it frightens
// Dot and pauses the walk); closing it leaves an umbrella on the sill, which Pip can open
// against the prank dummy that drops from above. Without the umbrella the dummy's fall ends the
// level: Dot, frightened, throws Pip into a wall (window left open) or at the dummy.

#include "engine/anim/FrameAnimator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"

namespace tessaly {

class Level4 : public LevelBase {
    TESSALY_COMPONENT(Level4, LevelBase)

public:
    static void Describe(TypeBuilder<Level4>& t);

    Ref<Image> blackMask;
    Ref<GameObject> bg1;
    Ref<RectTransform> bg2;
    Ref<GameObject> closedWindow;
    Ref<GameObject> openedWindow;
    Ref<Image> closeWindowEffect;
    Ref<FrameAnimator> windowOpen;
    Ref<Image> monster;
    Ref<GameObject> monsterDown;
    Ref<GameObject> umbrella;
    Ref<Image> getL4Umbrella;
    Ref<Image> monsterAppearEffect;
    Ref<GameObject> brokenEffect;
    Ref<RectTransform> role0Fly;
    Ref<RectTransform> role0InWall;
    Ref<GameObject> role0Down;
    Ref<Image> smoke;
    Ref<Image> dummy;
    Ref<RectTransform> role0;
    Ref<GameObject> role0Body;
    Ref<GameObject> role0BodyWithUmbrella;
    Ref<FrameAnimator> role0Leg;
    Ref<RectTransform> role4;
    Ref<FrameAnimator> role4Leg;
    Ref<GameObject> role4Scare;
    Ref<GameObject> role4Transform;
    Ref<Image> role4Pick;
    Ref<GameObject> role4Throw;
    Ref<RectTransform> role0Fly2;
    Ref<GameObject> role0InHole;
    Ref<GameObject> bg3;
    Ref<SetPaintingChat> setPainting;
    bool hasMonster = true;
    bool withUmbrella = false;
    Sequence seqMain;
    Sequence failedSeq;

    void Init() override;
    // Kills the walk and every timeline started from it, then the base close.
    void OnClose() override;
    // The timer ran out with Dot calm: the win.
    void TimeFinish() override;

    // The opening's first operation line starts the walk; it starts once, whatever calls it
    // again (the opening raises afterChat on every tap after that line).
    void ChangeBG();
    // Scene-bound: the window closes (no monster), the umbrella appears on the sill.
    void CloseWindow();
    // Scene-bound: Pip holds the umbrella up.
    void UseUmbrella();
    // The walk pauses (the timer and the street with it) and resumes.
    void StopMove();
    void GoOn();

private:
    void MonsterComes();
    void DummyFalls();
    void WallEnding();
    void ThrowEnding();

    bool m_Walking = false;
    bool m_MonsterCame = false;
    Tween m_Timer;   // the clock pointer's turn
    Tween m_Scroll;  // the street's scroll
    EndingClaim m_Ending;
    Timelines m_Timelines;
};

}  // namespace tessaly
