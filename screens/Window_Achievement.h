#pragma once
// One achievement picture with its text and shine; stops game time while open.

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/effects/ShineEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Achievement : public WindowBase {
    TESSALY_COMPONENT(Window_Achievement, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Achievement>& t);

    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    // The picture, the text keyed by the picture's name, and the shine.
    void ShowAchievement(std::shared_ptr<Sprite> achieveSprite);

    Ref<Image> m_Achievement;
    Ref<Text> m_AchievementText;
    Ref<ShineEffect> m_Shiny;
};

}  // namespace tessaly
