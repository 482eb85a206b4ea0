#pragma once
// Level 0: Pip wants two park tickets and owns a button. The dormitory opening fades into the
// portrait dialogue over three backgrounds (ticket office, store, park gate), with the centre
// and bottom narration, Dot's bubble over the centre narration, and a narration on the black
// mask that the scene's targets drive through Aside.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level0 : public LevelBase {
    TESSALY_COMPONENT(Level0, LevelBase)

public:
    static void Describe(TypeBuilder<Level0>& t);

    // The chat line a "Judge" jumps to (the line after it shows) once ending 1 was won.
    static constexpr int kJudgeJump = 6105;
    // The line before the first line at the park gate.
    static constexpr int kGateJump = 1046;

    Ref<Image> blackMask;
    Ref<Text> asideTxt;
    Ref<Image> bubble;
    Ref<Text> bubbleTxt;
    Ref<GameObject> TicketOfficeBG;
    Ref<GameObject> AmusementParkGateBG;
    Ref<GameObject> StoreBG;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // The opening's end: fade to the portrait dialogue, which starts 3 s after the last tap.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // One step of the black-mask narration; called by the scene's targets.
    void Aside();

private:
    // "PopBubble" and "ClosePop": the bubble opens or closes, the centre narration moves on.
    void Bubble(bool open);
};

}  // namespace tessaly
