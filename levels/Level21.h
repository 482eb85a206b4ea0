#pragma once
// Level 21: movie night in the common room. After the dormitory opening the evening is told in
// the scene's own bubbles, spoken and thought (two layers), with Mia's face following each line;
// Ned walks out for popcorn and back, the film runs in the bottom narration, and the choices come
// on the stand-alone panel, which carries the chat on by itself (the level has no AfterChoice).

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"

namespace tessaly {

class Level21 : public LevelBase {
    TESSALY_COMPONENT(Level21, LevelBase)

public:
    static void Describe(TypeBuilder<Level21>& t);

    Ref<Image> blackMask;
    Ref<Image> clickTrigger;
    Ref<Image> expression;
    Ref<GameObject> girlEyes;
    Ref<RectTransform> role1;
    std::vector<Ref<RectTransform>> normalChatBG;
    std::vector<Ref<RectTransform>> psychologicalChatBG;
    std::vector<Ref<Text>> normalChatText;
    std::vector<Ref<Text>> psychologicalChatText;

    Ref<ChoiceBG> choiceBG;
    Ref<DormitoryChat> dormitory;
    Ref<BottomAside> bottomAside;
    Ref<CenterAside> centerAside;

    Level21() : m_Chat(*this) {}

    void Init() override;
    // The end of the dormitory opening: the fade into the common room, its first bubble.
    void ChangeBG();
    void ClickTrigger();
    void ShowExpression();
    void AfterChat();
    void AddListener();
    void ShowChoice();

    const SceneChat& Chat() const { return m_Chat; }

private:
    void RoleLeave();

    SceneChat m_Chat;
    SceneFace m_Face;
};

}  // namespace tessaly
