#pragma once
// Level 8: Ned meets Dot's dad. The dorm opening with Pip, then the portrait dialogue over
// four backgrounds (Ned's room, the Brambles' porch, the dining room, the garden barbecue and
// the porch again) with the centre and bottom narration. In his room Ned picks his clothes:
// the question on the top text, and the costume changes his portrait; the lines marked
// "IsVest" skip a line when he wears the vest.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level8 : public LevelBase {
    TESSALY_COMPONENT(Level8, LevelBase)

public:
    static void Describe(TypeBuilder<Level8>& t);

    // The costume question's group and the line "ChangeChatNumber" stands the chat at.
    static constexpr const char* kClothGroup = "C10";
    static constexpr int kChatNumberJump = 1021;

    bool isVest = false;  // the vest was chosen
    Ref<Image> blackMask;
    Ref<Text> topText;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<GameObject> bg3;
    Ref<GameObject> bg4;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // The end of the dorm opening: under the black mask to the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // As Level7's, after a second's wait.
    void RoleLeave(std::string name);

private:
    void ChangeCloth();
    // "ChangeToVest", "ChangeToBeachSuit": the question fades, the portrait takes the picture.
    void PutOn(const std::string& picture, bool vest);
    void FadeTopText();
};

}  // namespace tessaly
