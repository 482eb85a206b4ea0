#pragma once
// Cuts the drawing and the hit tests of everything below it (and on it) to its rectangle, as
// the screen-aligned box around it. Masks inside masks cut to the overlap.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

class RectMask2D : public Component {
    TESSALY_COMPONENT(RectMask2D, Component)

public:
    static void Describe(TypeBuilder<RectMask2D>&) {}
    uint32_t SystemRoles() const override { return ui_roles::kRectMask; }
    // The box in world space.
    Rect WorldClipRect() const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
