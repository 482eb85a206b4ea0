#pragma once
// Level 25: the tomato thief. Mr. Bramble writes to Pip on the phone, over Pip's bedroom;
// the operation that ends the chat fades to his garden, where the portrait dialogue runs to
// the end, the night watch told in the centre narration.

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level25 : public LevelBase {
    TESSALY_COMPONENT(Level25, LevelBase)

public:
    static void Describe(TypeBuilder<Level25>& t);

    // The phone's last message stays this long before the fade.
    static constexpr double kReadTime = 1.5;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;  // the phone's stage: Pip's bedroom
    Ref<GameObject> bg2;  // the portrait dialogue's: the garden
    Ref<Phone> phone;
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;
    bool changing = false;  // the change to the garden has begun; it runs once

    void Init() override;
    // Any operation id of the phone chat ends it: through black into the portrait dialogue,
    // one line after the operation's line.
    void ChangeBG();
    void AfterChat();
};

}  // namespace tessaly
