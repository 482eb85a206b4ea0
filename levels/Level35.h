#pragma once
// Level 35: the House of Howls. The portrait dialogue from the first line: the park, a fade to
// the amusement park's gate, Gus the Guard as the haunted house's ghost on the left. Inside it
// is dark ("RoleScare": a shout on the black screen, then the centre narration); Gus slides
// off under a fade ("RoleLeave").

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level35 : public LevelBase {
    TESSALY_COMPONENT(Level35, LevelBase)

public:
    static void Describe(TypeBuilder<Level35>& t);

    // Where the shout comes from and goes back to.
    static constexpr Vector2 kShoutFrom{-375, -150};

    Ref<Image> blackMask;
    Ref<RectTransform> boomChat;  // the shout, at scale 0 at rest
    Ref<GameObject> bg1;          // the park; the gate stands behind it
    Ref<SetPaintingChat> setPainting;
    Ref<CenterAside> centerAside;

    void Init() override;
    void AfterChat();

private:
    // A plain fade: onBlack, then onClear; at once without a mask.
    void Fade(std::function<void()> onBlack, std::function<void()> onClear);
    void ToAmusementPark();
    void Scare();
    void RoleLeave();
};

}  // namespace tessaly
