#pragma once
// Level 24: Ned's dinner date with Greta from the castle on the hill. After the dormitory
// opening Pip and Ned settle in the portrait dialogue whether Ned showers and changes (the
// clothes panel) or keeps his unwashed lucky vest; the dinner is told in the castle's own
// bubbles, spoken and thought, where another speaker always closes the old bubble, with Greta's
// blinking face, the starters, and the bite at the end that only the stinky survive.

#include <string>
#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level24 : public LevelBase {
    TESSALY_COMPONENT(Level24, LevelBase)

public:
    static void Describe(TypeBuilder<Level24>& t);

    // The three choice rows whose hint marks follow the path taken, and their marks at every
    // start (the path without the shower).
    static constexpr const char* kRunRow = "L24C31";
    static constexpr const char* kLeanInRow = "L24C51";
    static constexpr const char* kFashionRow = "L24C60";

    Ref<Image> blackMask;
    Ref<Image> clickTrigger;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<Image> girl;
    Ref<GameObject> girlEyes;
    Ref<Image> expression;
    Ref<Image> mouth1;
    Ref<Image> mouth2;
    Ref<GameObject> girlVomiting;
    Ref<GameObject> vomitingBG;
    Ref<FrameAnimator> girlEyesAndLips;
    Ref<Image> role1;
    Ref<GameObject> roel1Down;
    Ref<GameObject> food1;
    Ref<GameObject> food2;
    std::vector<Ref<RectTransform>> normalChatBG;
    std::vector<Ref<RectTransform>> psychologicalChatBG;
    std::vector<Ref<Text>> normalChatText;
    std::vector<Ref<Text>> psychologicalChatText;

    bool isVest = true;
    bool isTakeAShower = false;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<ChoiceBG> choiceBG;
    Ref<CenterAside> centerAside;

    Level24() : m_Chat(*this) {}

    void Init() override;
    // The end of the dormitory opening: the fade to the portrait dialogue.
    void ChangeBG();
    void AfterChoice(std::string choiceOperationID);
    void ShowChoice();
    void AddListener();
    // The fade into the dinner: the choice's goto line opens the chat.
    void ChangeToBG2();
    void AfterChat();
    // One tap of the dinner's bubble chat.
    void ClickTrigger();
    void ShowExpression();
    // The blink loop, from its beginning.
    void GirlEyes();
    void EatRole1();
    void GirlVomiting();

    const SceneChat& Chat() const { return m_Chat; }
    bool Blinking() const { return m_Blink.IsActive(); }

private:
    void SetFace(const char* parameter, bool on);

    SceneChat m_Chat;
    SceneFace m_Face;
    Sequence m_Blink;
};

}  // namespace tessaly
