#pragma once
// Level 37: the kite at the playground. The dormitory opening, Leo's messages on the phone, the
// phone shrinking away inside its frame, then the portrait dialogue at the playground, the park
// and the square, with the centre narration and Leo keeled over ("Role8Down").

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level37 : public LevelBase {
    TESSALY_COMPONENT(Level37, LevelBase)

public:
    static void Describe(TypeBuilder<Level37>& t);

    Ref<Image> blackMask;
    Ref<RectTransform> bg1Mask;  // the clipping frame the phone shrinks away in
    Ref<GameObject> bg2;         // the playground
    Ref<GameObject> bg3;         // the park
    Ref<GameObject> bg4;         // the square
    Ref<DormitoryChat> dormitory;
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    void ChangeBG();
    void AfterChat();

private:
    // The portrait that keeled over: it stands up again behind the next scene change's black.
    Ref<Image> m_Fallen;

    void ToPlayGround();
    void ToScene(const Ref<GameObject>& shown);
    void Role8Down();
};

}  // namespace tessaly
