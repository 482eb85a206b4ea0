#pragma once
// Level 14: Pip and Ned's pumpkin at the village fair. The dormitory opening in their bedroom
// fades to black (the walk to the fair) and into the portrait dialogue before the judge, Ms.
// Quill; "Judge" sends the centre narration on at its next line, or at line 4000 once the
// player entered the tiny class (the choice "Small").

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level14 : public LevelBase {
    TESSALY_COMPONENT(Level14, LevelBase)

public:
    static void Describe(TypeBuilder<Level14>& t);

    // The line the centre narration opens at when "Judge" meets a small pumpkin.
    static constexpr int kSmallJudgeLine = 4000;
    // The analytics milestone of this level's success: fifteen levels passed.
    static constexpr int kPassedLevels = 15;

    bool isBig = true;  // cleared by the choice "Small"; read by "Judge"
    Ref<Image> blackMask;
    Ref<GameObject> bg1;
    // The opening's bedroom, taken away with the opening while the screen is black.
    Ref<GameObject> openingBG;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    // The end of the opening: black for 2 s, then the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);

private:
    // "AddChatNumber<n>": n lines skipped; the next tap shows the line after them.
    void SkipLines(int n);
};

}  // namespace tessaly
