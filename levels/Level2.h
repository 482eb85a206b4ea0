#pragma once
// Level 2: Ned's day at the park with Dot, from the park to Auntie Fern's coffee shop, back to
// the park (where Pip turns up) and up the Ferris wheel. Portraits of the right side are moved
// by name (Auntie Fern leaving, Dot appearing behind and going, Pip running off with Dot), and
// the Ferris wheel ends in an epilogue of the level's own: three bubbles and four final texts
// tapped through on the level's tap area, whose eighth step wins ending 0.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level2 : public LevelBase {
    TESSALY_COMPONENT(Level2, LevelBase)

public:
    static void Describe(TypeBuilder<Level2>& t);

    // The epilogue step that wins ending 0 (step 0 is taken by "ChangeBG3" itself).
    static constexpr int kLastEpilogueStep = 7;

    bool isAddFunc = false;  // the chat handler is subscribed to the centre narration
    Ref<GameObject> AmusementParkBG;
    Ref<GameObject> CoffeeShopBG;
    Ref<GameObject> AmusementParkBG2;
    Ref<GameObject> FerrisWheel;
    Ref<Image> clickTrigger;  // the epilogue's tap area
    Ref<Image> blackMask;
    std::vector<Ref<RectTransform>> chat;  // the epilogue's three bubbles
    std::vector<Ref<Text>> finalTexts;     // its four final texts
    int index = -1;                        // the epilogue step last taken
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // One epilogue step; bound to the epilogue's tap area.
    void ClickTrigger();
    // The portrait moves of the right side. A portrait that is not there is skipped and the
    // dialogue goes on.
    void Role2Leave();
    void Role4Appear();
    void Role4DisAppear();
    void Role0Leave();

private:
    // "ChangeBG1" to "ChangeBG3": the scene changes under the black mask.
    void ChangeScene(GameObject* hide, GameObject* show, bool toEpilogue);
    // The epilogue's tap area catches taps again after seconds.
    void ArmEpilogueTap(double seconds);
};

}  // namespace tessaly
