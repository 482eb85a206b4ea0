/*
 * Folds a strip of buttons in and out, each click tweening towards the state opposite to isOpen.
 */
#include "screens/Button_Setting.h"

#include "engine/tween/TransformTweens.h"

namespace tessaly {

void Button_Setting::Describe(TypeBuilder<Button_Setting>& t) {
    t.Field("isOpen", &Button_Setting::isOpen);
    t.Field("btn_Setting", &Button_Setting::btn_Setting);
    t.Field("btns", &Button_Setting::btns);
    t.Method("ClickSetting", &Button_Setting::ClickSetting);
}

void Button_Setting::ClickSetting() {
    if (btn_Setting)
        TweenRotate(*btn_Setting, isOpen ? Vector3{0, 0, 0} : Vector3{0, 0, 179}, 0.2)
            .SetOwner(this);
    if (btns) TweenMoveY(*btns, isOpen ? 300.0f : 0.0f, 0.2).SetEase(Ease::Linear).SetOwner(this);
    // Flipped last, since both targets above depend on the old state, and without waiting for the
    // tweens to end.
    isOpen = !isOpen;
}

}  // namespace tessaly
