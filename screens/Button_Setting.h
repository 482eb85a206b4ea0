#pragma once
// A fold-out group of buttons: a settings button that turns and a strip that slides.

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace tessaly {

class Button_Setting : public Component {
    TESSALY_COMPONENT(Button_Setting, Component)

public:
    static void Describe(TypeBuilder<Button_Setting>& t);

    // Turns the button and slides the strip over 0.2 s; flips isOpen.
    void ClickSetting();

    bool isOpen = false;
    Ref<RectTransform> btn_Setting;
    Ref<RectTransform> btns;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
