#pragma once
// The firework burst loop of the festival scenes (Levels 39 and 41): a rocket rises, fades into
// a flash, and the burst grows, swells and fades away, in fresh colours every 3.5 s, for as long
// as the level lives. Each firework object runs one loop, however often it is set off.

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class FireworkBursts {
public:
    // The length of one cycle.
    static constexpr double kCycle = 3.5;
    // Where a rocket starts its rise, in local y.
    static constexpr float kRocketStartY = -120;

    // The loops belong to owner (the level) and die with it; withSound plays the explosion at
    // each burst. A member of its owner: the loops call back into it, so it stays in place.
    FireworkBursts(Object& owner, bool withSound) : m_Owner(&owner), m_WithSound(withSound) {}
    FireworkBursts(const FireworkBursts&) = delete;
    FireworkBursts& operator=(const FireworkBursts&) = delete;

    // Shows the firework (children 0 the rocket, 1 the flash, 2 the burst, each with an image)
    // and starts its loop. False, changing nothing, when that firework already bursts.
    bool SetOff(RectTransform& firework);
    bool IsBursting(const RectTransform& firework) const;

private:
    void Cycle(RectTransform& firework, float rocketRestY);

    Ref<Object> m_Owner;
    bool m_WithSound;
    std::vector<std::pair<Ref<RectTransform>, Sequence>> m_Loops;
};

}  // namespace tessaly
