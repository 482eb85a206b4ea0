/*
 * Converts points between screen, world and a rect's own space. The rect queries first shift the
 * screen point by the main camera's offset, then apply the rect's inverse transform where a local
 * point is needed.
 */
#include "engine/input/RectTransformUtility.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

namespace tessaly {

Vector2 RectTransformUtility::ScreenToWorldPoint(Vector2 screenPoint) {
    // With an offset of (100, 0), screen (10, 20) becomes world (110, 20).
    return screenPoint + Camera::MainOffset();
}

Vector2 RectTransformUtility::WorldToScreenPoint(Vector2 worldPoint) {
    return worldPoint - Camera::MainOffset();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Affine2D m = rect.LocalToWorld();
    // Must come before Inverse, which needs a determinant other than zero.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    localPoint = m.Inverse().Apply(ScreenToWorldPoint(screenPoint));
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    // No inverse is needed here; the check makes both conversions refuse the same rects.
    if (std::fabs(rect.LocalToWorld().Determinant()) < 1e-12f) return false;
    Vector2 w = ScreenToWorldPoint(screenPoint);
    worldPoint = {w.x, w.y, rect.Position().z};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint) {
    Vector2 local;
    // The short circuit keeps local from being read when the conversion failed.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.GetRect().Contains(local);
}

Vector2 RectTransformUtility::ScreenCenterOf(const RectTransform& rect) {
    return WorldToScreenPoint(rect.TransformPoint(rect.GetRect().center()));
}

}  // namespace tessaly
