#pragma once
// Level 16: Pip's first date with Mia at the bird park, told in the level's own bubbles over the
// park bench, spoken and thought (two layers), with Mia's face following each line. The choices
// come on the stand-alone choice panel. Walking into the big feeder marks the sunset hug wrong
// for the rest of the game ("L16C30"); the feather tickle ends in a slap that shakes the picture.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/CameraShake.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"

namespace tessaly {

class Level16 : public LevelBase {
    TESSALY_COMPONENT(Level16, LevelBase)

public:
    static void Describe(TypeBuilder<Level16>& t);

    // The hug of the sunset: right until the feeder was entered, wrong from then on.
    static constexpr const char* kHugChoice = "L16C30";
    // The choices after the hug, shown by "EnterTheFeeder" while the feeder was not entered.
    static constexpr const char* kAfterHugGroup = "L16C40";

    bool isEnterTheFeeder = false;
    Ref<Image> blackMask;
    Ref<Image> clickTrigger;
    Ref<Image> girl;
    Ref<Image> expression;
    Ref<GameObject> girlSlap;
    Ref<GameObject> girlEyes;
    std::vector<Ref<RectTransform>> normalChatBG;
    std::vector<Ref<RectTransform>> psychologicalChatBG;
    std::vector<Ref<Text>> normalChatText;
    std::vector<Ref<Text>> psychologicalChatText;
    Ref<ChoiceBG> choiceBG;

    Level16() : m_Chat(*this) {}

    void Init() override;
    void OnClose() override;
    // One tap of the bubble chat.
    void ClickTrigger();
    // The girl's face for the line just read.
    void ShowExpression();
    // The tap after a line with an operation id.
    void AfterChat();
    // The tap goes back to ClickTrigger (also the choice panel's addListener).
    void AddListener();
    // Chat number + addNumber; the tap area catches input 0.2 s later.
    void AddChatNumber(int addNumber);
    // The tap after a line naming a choice group.
    void ShowChoice();
    void AfterChoice(std::string choiceOperationID);

    const SceneChat& Chat() const { return m_Chat; }
    bool CameraMoved() const { return m_Shake.Moved(); }

private:
    void Slap();

    SceneChat m_Chat;
    SceneFace m_Face;
    CameraShake m_Shake;
};

}  // namespace tessaly
