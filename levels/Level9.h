#pragma once
// Level 9, sports day: Pip's spoon race starts across three sprint lanes where runners dash by
// at random. Lime into the foot pump and two pats on Dot (she stomps the pedal) fog the track
// and stop the runners; then Dot's spoon goes to Pip, who crosses. The spoon given while they
// run gets Pip run over (ending 1); the lime barrel rolled into a free lane comes back onto Pip
// (ending 2).

#include <array>
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"

namespace tessaly {

class Level9 : public LevelBase {
    TESSALY_COMPONENT(Level9, LevelBase)

public:
    static void Describe(TypeBuilder<Level9>& t);

    static constexpr int kLanes = 3;

    std::array<bool, kLanes> pIsRun = {true, true, true};
    bool addLime = false;
    bool useSpoon = false;
    bool canRun = true;
    Ref<Image> blackMask;
    Ref<Text> midText;
    Ref<Image> startingPoint;
    Ref<Image> role4Pat;
    std::vector<Ref<Image>> limeSmoke;
    Ref<Image> patEffect;
    Ref<RectTransform> role4;
    Ref<RectTransform> role4Happy;
    Ref<Image> spoon;
    Ref<GameObject> role4WithSpoon;
    Ref<GameObject> role4Pat1;
    Ref<GameObject> role4Pat2;
    Ref<GameObject> role0;
    Ref<Image> role0Smoke;
    Ref<GameObject> role0WithBarrel;
    Ref<RectTransform> role0WithSpoon;
    Ref<RectTransform> role0Down;
    Ref<Image> smoke;
    Ref<Image> barrel;
    Ref<Image> lime;
    std::vector<Ref<RectTransform>> passerByRun;
    Ref<DormitoryChat> dormitory;
    int patNumber = 0;

    void Init() override;
    // Stops the runners' lanes and every timeline of the level, then the base close.
    void OnClose() override;

    // The end of the opening: the title on the black mask, then the timed scene.
    void ChangeBG();
    // Lane index's runs: a wait of 1 to 3 whole seconds, a run across, and again while canRun.
    void Run(int index);

    // Scene-bound: the barrel into lane 0, 1 or 2, or into the pump; the spoon taken from Dot
    // and given to Pip; Dot patted.
    void SetL9Barrel1();
    void SetL9Barrel2();
    void SetL9Barrel3();
    void SetL9BarrelToInflator();
    void GetL9Spoon();
    void SetL9Spoon();
    void Role4Pat();

    // The barrel into lane index at the lane's spot (ignored while its runner is out).
    void SetL9Barrel(int index, Vector2 position);
    // Ending 1: a runner knocks Pip over. Refused once another ending is under way.
    void Role0Fly();
    // The lime fog over the track, endless.
    void SmokeAppear();

private:
    // One run across lane index; done is called when the lane may wait for its next run.
    void RunAcross(int index, const std::function<void()>& done);
    void SpoonRaceWon();

    bool m_Closed = false;
    EndingClaim m_Ending;
    Timelines m_Timelines;
};

}  // namespace tessaly
