#pragma once
// Level 18: Ms. Quill's surprise quiz. The dormitory opening in the bedroom fades into the
// portrait dialogue in the classroom; Pip may text Mia under the desk (the phone), go to the
// toilet through the hallway with its map (a black fade there and back), or own up (the centre
// narration).

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level18 : public LevelBase {
    TESSALY_COMPONENT(Level18, LevelBase)

public:
    static void Describe(TypeBuilder<Level18>& t);

    // Ms. Quill, whose right-hand portrait the scene changes take away.
    static constexpr int kTeacher = 12;

    Ref<Image> blackMask;
    Ref<GameObject> bg2;
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    Ref<Phone> phone;

    void Init() override;
    // The end of the opening: a black fade into the portrait dialogue.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);

private:
    // "ChangeBG1" and "ChangeBG2": under a plain fade, the hallway shown or hidden.
    void SwapScene(bool toHallway);
    // Ms. Quill's right-hand portrait destroyed, when there is one.
    void RemoveTeacher();
};

}  // namespace tessaly
