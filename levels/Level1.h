#pragma once
// Level 1, the first puzzle: Pip and Dot at a table with one tub of ice cream. Items from the
// scene go into the bag; the scene's targets call the three endings by name: the straw (ending
// 2), the spoon with ice cream on Pip (ending 1) or on Dot (ending 0, with endless hearts).

#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/ui/Image.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelLoops.h"

namespace tessaly {

class Level1 : public LevelBase {
    TESSALY_COMPONENT(Level1, LevelBase)

public:
    static void Describe(TypeBuilder<Level1>& t);

    Ref<Image> blackMask;
    Ref<GameObject> role0;
    Ref<GameObject> role0Eat1;
    Ref<GameObject> role0Eat2;
    Ref<GameObject> Role0Scare;
    Ref<GameObject> role0Down;
    Ref<GameObject> role0Shy;
    Ref<RectTransform> scareEffect;
    Ref<GameObject> straw;
    Ref<GameObject> role4;
    Ref<GameObject> role4Throw1;
    Ref<GameObject> role4Throw2;
    Ref<GameObject> role4LiftTheTable;
    Ref<GameObject> role4Angry;
    Ref<GameObject> role4Shy;
    Ref<Image> role4Cold;
    Ref<RectTransform> coldEffect;
    Ref<GameObject> deskWithShadow;
    Ref<RectTransform> DeskWithoutShadow;
    Ref<RectTransform> iceCreamOnTheDesk;
    Ref<RectTransform> iceCreamInTheHand;
    Ref<GameObject> iceCreamOnTheHead;
    Ref<Image> smoke;
    std::vector<Ref<Image>> love;
    HeartQueue loveQue1;
    HeartQueue loveQue2;
    HeartQueue loveQue3;
    HeartQueue loveQue4;
    HeartQueue loveQue5;
    Ref<GameObject> role0ToRole4_1;
    Ref<GameObject> role0ToRole4_2;
    Ref<GameObject> role4ToRole0_1;
    Ref<GameObject> role4ToRole0_2;

    void Init() override;

    // The endings, called by the scene's targets. Once one ending has begun the others do
    // nothing: the scene of the first plays on undisturbed until the result screen.
    void SetL4Straw();
    void SetL4SpoonWithIceCream1();
    void SetL4SpoonWithIceCream2();

private:
    bool BeginEnding();
};

}  // namespace tessaly
