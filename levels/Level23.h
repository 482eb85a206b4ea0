#pragma once
// Level 23: the birthday cake. Pip fetches the class's surprise cake from Auntie Fern's coffee
// shop (the portrait dialogue, after the dormitory opening) just as Ms. Quill walks in. Leo's
// messages come on the phone laid over the dialogue ("Phone", dropped by "PhoneDown"); on the
// way to school the phone stays in use while the coffee shop becomes the classroom
// ("ChangeBG1"), and hands back to the dialogue there ("ChangeBG2"). Auntie Fern leaves with
// the cake ("Role2Leave", Ms. Quill's portrait taken away with her when it is there).

#include <string>

#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level23 : public LevelBase {
    TESSALY_COMPONENT(Level23, LevelBase)

public:
    static void Describe(TypeBuilder<Level23>& t);

    // The failure without achievement shows its result this long after its line.
    static constexpr float kFailedDelay = 2;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;  // the coffee shop
    Ref<GameObject> bg2;  // the classroom
    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<Phone> phone;

    void Init() override;
    // The end of the opening: through black into the portrait dialogue.
    void ChanegBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);

private:
    void OpenPhone();
    void PhoneDown();
    // "ChangeBG1" (the phone comes back with the next line) and "ChangeBG2" (the dialogue
    // goes on instead).
    void ChangeScene(bool keepPhone);
    void Role2Leave();
};

}  // namespace tessaly
