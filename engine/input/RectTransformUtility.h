#pragma once
// Conversions between screen pixels (origin bottom-left, y up), world points and rectangles.
// The main camera's offset is honoured: a screen point sees the world the camera shows.

#include "engine/core/Math.h"

namespace tessaly {

class RectTransform;

class RectTransformUtility {
public:
    // The screen point in rect's own space (its pivot at the origin). False when rect is
    // squashed flat (a zero scale), and localPoint is then left alone.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    // The world point under the screen point, at rect's depth.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

    static Vector2 ScreenToWorldPoint(Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector2 worldPoint);
    // The screen point at the centre of rect: where to press to tap it.
    static Vector2 ScreenCenterOf(const RectTransform& rect);
};

}  // namespace tessaly
