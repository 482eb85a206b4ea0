/*
 * Enters the names of the tween and animation enums and the animator and effect components into
 * the type registry, in one call.
 */
#include "engine/anim/TweenAnimTypes.h"

#include "engine/anim/FrameAnimator.h"
#include "engine/effects/ShineEffect.h"
#include "engine/effects/ToneEffect.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace tessaly {

void RegisterTweenAndAnimTypes() {
    RegisterEaseNames();
    RegisterEnum<LoopType>({{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    // The numbers must follow the declaration order of AnimProperty, which gives no explicit
    // values: Sprite is 0 and Color is 5, so an enumerator inserted in the middle shifts those
    // after it.
    RegisterEnum<AnimProperty>({{"Sprite", 0},
                                {"Active", 1},
                                {"Position", 2},
                                {"Rotation", 3},
                                {"Scale", 4},
                                {"Color", 5}});
    RegisterType<FrameAnimator>();
    RegisterType<ShineEffect>();
    RegisterType<TransitionEffect>();
    RegisterType<ToneEffect>();
}

}  // namespace tessaly
