#pragma once
// Level 28: the dormitory opening, then the portrait dialogue in the street, the supermarket
// and the ice-cream parlour; the centre narration opened by a choice; the flashback to the
// dormitory laid over the dialogue with its own bubbles and its own button.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level28 : public LevelBase {
    TESSALY_COMPONENT(Level28, LevelBase)

public:
    static void Describe(TypeBuilder<Level28>& t);

    Ref<Image> blackMask;
    Ref<GameObject> bg1, bg2, bg3;
    Ref<GameObject> dormitoryBG;
    Ref<Button> clickTrigger;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;

    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    // The end of the opening: through black into the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // The flashback's tap.
    void ClickTrigger();

    FlashbackOverlay& Flashback() { return m_Flashback; }

private:
    // Through black from one background to the next; the dialogue goes on without record.
    void ChangeScene(Ref<GameObject> hide, Ref<GameObject> show);
    void OpenFlashback();

    FlashbackOverlay m_Flashback{*this};
};

}  // namespace tessaly
