#pragma once
// Level 12: Leo takes Mia to the cinema. The portrait dialogue runs over four backgrounds
// (the lobby, the hall, the street, the ice cream parlour) with the centre and bottom
// narration; two scenes are the level's own: the dark aisle on the black screen, one bubble
// tapped through on the mask ("ChangeBG1" to "ChangeBG2"), and the mosquito in the dark
// ("AnimationStart": two exclamation bubbles, a line on the black screen and a slap). The hall
// and Mia's portrait dim and brighten with the lights ("BGDarken", "BGBrighten").

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level12 : public LevelBase {
    TESSALY_COMPONENT(Level12, LevelBase)

public:
    static void Describe(TypeBuilder<Level12>& t);

    // The speaker whose right-side portrait dims with the hall.
    static constexpr int kDimmedSpeaker = 7;

    Ref<Image> role1;  // the figure over the black screen of "ChangeBG1"
    Ref<RectTransform> chatBG;
    Ref<Text> chatText;
    Ref<Image> blackMask;  // its button runs ClickChat in the black-screen scene
    Ref<Image> slapEffect;
    std::vector<Ref<RectTransform>> boomChat;
    std::vector<Ref<Text>> boomText;
    Ref<Text> centerText;
    Ref<GameObject> bg1;
    Ref<Image> bg2;
    Ref<GameObject> bg3;
    Ref<GameObject> bg4;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    void AfterChat();
    void AfterChoice(std::string choiceOperation);
    // The tap of the black-screen scene, on the mask.
    void ClickChat();
    // Exclamation bubble index reads the next line, pops, shakes and shuts.
    void BoomChatAppear(int index);

private:
    // "Aside2", from a line or a choice: the bottom narration on the line after, not recorded
    // into the portrait dialogue when it hides.
    void OpenBottomNarration();
    // "BGDarken" and "BGBrighten".
    void TintHall(bool dark);
    void StartBlackScreen();  // "ChangeBG1"
    void EndBlackScreen();    // "ChangeBG2"
    void PlaySlap();          // "AnimationStart"
};

}  // namespace tessaly
