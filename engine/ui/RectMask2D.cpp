/*
 * Takes the smallest and largest x and y of the four world corners, so a rotated mask yields the
 * upright box around it.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/RectTransform.h"

namespace tessaly {

Rect RectMask2D::WorldClipRect() const {
    Vector2 c[4];
    Transform().GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tessaly
