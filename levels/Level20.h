#pragma once
// Level 20: a Saturday in the dormitory. Ned leaves for football, Leo (on the phone) wants Pip in
// a new VR game, Mum is called on a screen split in two, and the game itself is told in the
// scene's own bubbles: the dragon's meadow and its picnic by the lake.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level20 : public LevelBase {
    TESSALY_COMPONENT(Level20, LevelBase)

public:
    static void Describe(TypeBuilder<Level20>& t);

    // Mum on the phone: the speaker whose right portrait the hang-up fades.
    static constexpr int kCaller = 13;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;
    Ref<Image> bg2;  // the call picture, filled halfway while Mum is on the line
    Ref<GameObject> bg3;
    Ref<Image> clickTrigger;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;
    Ref<GameObject> bg4;
    Ref<Image> soul;
    Ref<RectTransform> role2;
    Ref<RectTransform> girl;

    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<Phone> phone;
    Ref<ChoiceBG> choiceBG;

    Level20() : m_Chat(*this) {}

    void Init() override;
    // The end of the dormitory opening: the fade to the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // One tap of the game's bubble chat.
    void ClickTrigger();
    void ShowChoice();
    void AddListener();

    const SceneChat& Chat() const { return m_Chat; }

private:
    bool InGame() const;
    void PortraitNext();
    void EnterGame();
    void ToPicnic();
    void SoulAppear();
    void WalkOff();

    SceneChat m_Chat;
};

}  // namespace tessaly
