#pragma once
// Level 43, a hidden chat level: Gus the Guard's last shift at the park gate. The portrait
// dialogue and the centre narration tell it; the narration's "ChangeBG" line shows the photo
// of the gang, and a tap on the photo (bound in the template) wins the one ending.

#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level43 : public LevelBase {
    TESSALY_COMPONENT(Level43, LevelBase)

public:
    static void Describe(TypeBuilder<Level43>& t);

    // The photo takes taps this long after it shows, once the narration has faded.
    static constexpr double kPhotoTapsAfter = 1.0;

    Ref<Image> blackMask;  // part of the template; the script does not use it
    Ref<Image> finalBG;

    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    void AfterChat();
    // The tap on the photo.
    using LevelBase::Success;
    void Success();

private:
    void ChangeBG();
};

}  // namespace tessaly
