#pragma once
// Level 36, the fishing pond: Dot has caught nothing all morning and her stomach growls the
// fish away; Pip lands one at once. After the opening the scene targets call the endings by
// name: the chips calm Dot and bring three fish over (the level goes on), the phone in the chip
// bag buzzes the fish to Dot's hook (ending 0), Pip's own fish earns him a slap (ending 1), the
// bare phone blows up in the pond (ending 2). The fish swim from the level's creation and the
// other anglers' angry marks bob from the puzzle's start, each on a loop owned by the level.

#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"

namespace tessaly {

class Level36 : public LevelBase {
    TESSALY_COMPONENT(Level36, LevelBase)

public:
    static void Describe(TypeBuilder<Level36>& t);

    // The fish that the potato chips call to the left half of the pond.
    static constexpr int kFishCalledByChips = 3;

    Ref<Image> blackMask;
    Ref<CanvasGroup> Corrugated1;
    Ref<CanvasGroup> Corrugated2;
    std::vector<Ref<RectTransform>> fishes;
    Ref<Image> phone;
    Ref<Image> phoneWithBag;
    Ref<RectTransform> shakeEffect;
    Ref<Image> smoke;
    Ref<RectTransform> role0Move;
    Ref<FrameAnimator> roel0Leg;
    Ref<GameObject> role0Stand;
    Ref<RectTransform> role0Stand2;
    Ref<RectTransform> role0Fly;
    Ref<GameObject> role0Sit;
    Ref<GameObject> Role0FishingRod;
    Ref<GameObject> Role0PullRod;
    Ref<GameObject> Role0PullRod2;
    Ref<GameObject> role0Rod1;
    Ref<GameObject> role0Rod2;
    Ref<GameObject> role4Throw1;
    Ref<GameObject> role4Throw2;
    Ref<RectTransform> fishInHand;
    Ref<GameObject> role4Sit;
    Ref<GameObject> role4Eyes;
    Ref<GameObject> role4Mouth;
    Ref<GameObject> role4Expression;
    std::vector<Ref<RectTransform>> angryMask;
    std::vector<Sequence> fishesSeq;  // one swim loop per fish of fishes, same index
    Ref<GameObject> role4Eat;
    Ref<GameObject> Role4FishingRod;
    Ref<GameObject> role4PullRod;
    Ref<GameObject> role4Expression_Happy;
    Ref<GameObject> role4Expression_CloseEyes;
    Ref<GameObject> fishInBarrel;
    Ref<GameObject> role4Shy;
    Ref<RectTransform> role4Stand;
    Ref<RectTransform> role4Rod1;
    Ref<CanvasGroup> Corrugated3;
    Ref<GameObject> role4Rod2;

    Ref<DormitoryChat> dormitory;

    void Init() override;
    // The end of the opening: the fade into the pond, the bag and the top bar, then the puzzle.
    void ChangeBG();

    // The right-half swim: to x 0 and back to x 450, time seconds each way, for ever.
    Sequence FishMove(RectTransform& fish, float time);
    void AngryMaskFloating(RectTransform& mask);
    // Three fish picked at random (never more than are left) leave for the left half.
    void PartOfTheFishesMove();
    void AllOfTheFishesMove();
    void FishEscape(RectTransform& fish);

    // Called by the scene's targets.
    void SetL36PotatoChips();
    void SetL36PhoneWithBag();
    void SetL36Phone();
    void SetL36Fish();

private:
    void LeftHalfSwim(RectTransform& fish, size_t loopIndex);

    EndingClaim m_Ending;
};

}  // namespace tessaly
