#pragma once
// Level 17, the big race: Pip against the two Sprint Twins on a long scrolling track, driven by
// the race timeline and the twins' endless loops. A banana hangs over the track for a while:
// kept, it brings three signs of help when a wrestler blocks the way; Dot's help leads to a
// demon circle (ending 0) or a holy satellite (ending 2), Ned's drops on Pip (ending 1). The
// banana thrown at a twin, left hanging, the dummy's help or no help in time fail.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"

namespace tessaly {

class Level17 : public LevelBase {
    TESSALY_COMPONENT(Level17, LevelBase)

public:
    static void Describe(TypeBuilder<Level17>& t);

    Ref<Image> blackMask;
    Ref<RectTransform> bg;
    Ref<RectTransform> wrestler;
    Ref<GameObject> player1Stand;
    Ref<GameObject> player2Stand;
    Ref<RectTransform> player1Run;
    Ref<RectTransform> player2Run;
    Ref<GameObject> playerRun1;
    Ref<GameObject> playerRun2;
    Ref<GameObject> player1Rotate;
    Ref<GameObject> player2Rotate;
    Ref<GameObject> playerRunWithPeople1;
    Ref<GameObject> playerRunWithPeople2;
    Ref<RectTransform> people1;
    Ref<RectTransform> people2;
    Ref<RectTransform> banana1;
    Ref<RectTransform> banana2;
    Ref<GameObject> bg3;
    Ref<GameObject> bg4;
    Ref<Image> satelliteFire;
    Ref<GameObject> ray;
    Ref<RectTransform> role0Stand;
    Ref<GameObject> role0Stand2;
    Ref<RectTransform> holyLight;
    Ref<Image> goldenRole0;
    Ref<RectTransform> role0Run;
    Ref<GameObject> body;
    Ref<GameObject> role0WithPeople;
    Ref<RectTransform> banana;
    Ref<RectTransform> dummy;
    Ref<RectTransform> dummyHead;
    Ref<RectTransform> role0Fly;
    Ref<GameObject> role0Down;
    Ref<GameObject> role0Down2;
    Ref<RectTransform> role1;
    Ref<Image> smoke;
    Ref<Image> DemonsSummonCircle;
    Ref<Image> DemonsSummonCircle2;
    std::vector<Ref<GameObject>> boomEffect;
    Ref<RectTransform> role4Run;
    Ref<GameObject> role4Run1;
    Ref<GameObject> role4Run2;
    Ref<GameObject> Role0BeDragged;
    std::vector<Ref<RectTransform>> props;
    Ref<Image> getL17Banana;
    std::vector<Ref<Image>> click;

    bool isGetBanana = false;
    Ref<DormitoryChat> dormitory;
    Sequence player1Seq;
    Sequence player2Seq;
    Sequence mainSeq;

    void Init() override;
    // Kills the race timeline, the twins' loops and every other timeline, then the base close.
    void OnClose() override;

    // The end of the opening: the black fade and the race timeline.
    void ChangeBG();
    // Scene-bound: the banana picked up or thrown at twin 1 or 2; the three signs of help and
    // the final pair.
    void GetL17Banana();
    void SetL17Banana1();
    void SetL17Banana2();
    void ClickRole1();
    void ClickDummy();
    void ClickRole4();
    void ClickDemon();
    void ClickHoly();

    // Fans drop onto both twins.
    void PeopleDrop();
    // Ned drops onto Pip, which stops the race.
    void Role1Drop();

private:
    void StartRace();
    void BananaCheck();
    void TimeUp();
    void BananaOnTwin(bool first);
    void StopTheRace();
    // The first step of the three signs: no more race timeline, the signs go.
    void LeaveSigns();
    void FinalPairGoes();
    void DropIn(size_t prop);
    void Leave(size_t prop);
    void CatchInput(size_t from, size_t to, bool on);
    RectTransform* Prop(size_t i) const;

    EndingClaim m_Ending;
    Timelines m_Timelines;
};

}  // namespace tessaly
