#pragma once
// The banner that announces a newly won achievement: it drops in with a bounce, stays 3 s and
// leaves upwards. It stays, out of view, until its level is destroyed.

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessaly {

class NewAchievementHint : public Component {
    TESSALY_COMPONENT(NewAchievementHint, Component)

public:
    static void Describe(TypeBuilder<NewAchievementHint>& t);

    // Places the banner above its rest position and plays the drop, the stay and the exit.
    void Init();

    // The anchored y the banner rests at on a screen of the given full-screen height.
    static float RestY(float fullScreenHeight) { return (fullScreenHeight - 1334.0f) * 0.5f; }

    Ref<Image> achievement;
    Ref<Text> achievementText;
    Ref<Text> m_TitleText;
    Ref<RectTransform> rect;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
