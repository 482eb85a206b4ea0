#pragma once
// Level 40, a hidden chat level: Leo and Auntie Fern on the porch swing, waiting up for the
// shooting stars. The lines run in the scene's own bubbles from the first one; twice the
// crickets take over on the bottom narration, whose "ClickTrigger" line hands back to the
// bubbles. The "Success" line sends both to sleep behind a fade, and a tap on the dark scene
// (bound in the template to the black mask) wins the one ending.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"

namespace tessaly {

class Level40 : public LevelBase {
    TESSALY_COMPONENT(Level40, LevelBase)

public:
    static void Describe(TypeBuilder<Level40>& t);

    // The "Success" line stays in its bubble this long before the fade starts.
    static constexpr double kSleepAfter = 2.0;

    Ref<Image> blackMask;
    Ref<Image> clickTrigger;
    Ref<GameObject> role2Sleep;
    Ref<GameObject> role2Sit;
    Ref<GameObject> role8Sleep;
    Ref<GameObject> role8Sit;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;

    Ref<BottomAside> bottomAside;

    void Init() override;
    // One tap of the bubble chat; also the operation "ClickTrigger".
    void ClickTrigger();
    // A line with an id, in the bubbles (at once) or on the bottom narration.
    void AfterChat();
    // The tap on the dark scene after both have fallen asleep.
    using LevelBase::Success;
    void Success();

    const SceneChat& Chat() const { return m_Chat; }

private:
    void FallAsleep();

    SceneChat m_Chat{*this};
};

}  // namespace tessaly
