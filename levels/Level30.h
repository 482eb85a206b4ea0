#pragma once
// Level 30, the bamboo grove, without dialogue or floating button: a panda knocks Pip's parasol
// over and a snake waits in the bamboo. The bamboo skin rolled into a horn calls Dot, who
// kicks the panda away; then the loose bamboo swats the snake (ending 0). The bamboo tapped
// before that bonks Pip (ending 1); the knife on the snake gets him bitten (ending 2).

#include <vector>

#include "engine/ui/Image.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"

namespace tessaly {

class Level30 : public LevelBase {
    TESSALY_COMPONENT(Level30, LevelBase)

public:
    static void Describe(TypeBuilder<Level30>& t);

    // --- scene fields ---
    Ref<Image> blackMask;
    Ref<RectTransform> bg1;
    Ref<RectTransform> bamboo;
    Ref<RectTransform> pole1;
    Ref<RectTransform> pole2;
    Ref<RectTransform> angryMask;
    Ref<GameObject> pandaStand;
    Ref<RectTransform> arm;
    Ref<GameObject> bambooInHand;
    Ref<RectTransform> pandaFly;
    Ref<GameObject> role0Stand;
    Ref<GameObject> role0Sit;
    Ref<GameObject> role0Shout;
    Ref<Image> hitEffect;
    Ref<GameObject> role0Expression_Scare;
    Ref<GameObject> role0Expression_Dizzy;
    Ref<GameObject> role0Expression_Shy;
    Ref<GameObject> role0Expression_Angry;
    Ref<RectTransform> boomChatBG;
    Ref<Image> setL30Knife;
    Ref<RectTransform> role0UseKnife;
    Ref<RectTransform> role0BeBitten;
    Ref<RectTransform> snakeBit;
    Ref<RectTransform> snake;
    Ref<GameObject> knifeInHand;
    Ref<GameObject> role0Arm;
    Ref<GameObject> role0Down;
    std::vector<Ref<GameObject>> snakes;
    Ref<RectTransform> role4Run;
    Ref<GameObject> role4Kick;
    Ref<GameObject> role4Stand;
    Ref<GameObject> role4Sit;
    Ref<GameObject> role4Expression_Angry;
    Ref<GameObject> role4Expression_Scare;
    Ref<GameObject> basket1;
    Ref<GameObject> basket2;
    Ref<GameObject> knife;
    Ref<Image> smoke;

    // --- state ---
    // The bamboo skin has been used and its scene has played.
    bool isSuccess = false;

    // Opens the top bar and the bag and plays the opening with input blocked; then the timer.
    void Init() override;
    // The scene's targets: the bamboo tapped, the bamboo skin and the knife used.
    void CilckBamboo();
    void SetL30BambooSkin();
    void SetL30Knife();

private:
    void BlockInput(bool on);
    void BambooSwatsTheSnake();
    void BambooBonksPip();

    EndingClaim m_Ending;
};

}  // namespace tessaly
