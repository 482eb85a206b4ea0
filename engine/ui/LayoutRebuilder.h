#pragma once
// Layout passes over a subtree, and the sizes objects report to their layout parents.

#include "engine/core/RectTransform.h"

namespace tessaly {

class LayoutRebuilder {
public:
    // Runs the four passes over rect's active subtree now: horizontal sizes (children first),
    // horizontal placement (parents first), then the same vertically.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

class LayoutUtility {
public:
    // What the enabled layout elements on rect report; 0 (flexible: 0) when none does.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
    static float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
    // Whether an enabled ILayoutIgnorer on rect takes it out of layout.
    static bool IsIgnored(const RectTransform& rect);
};

}  // namespace tessaly
