#pragma once
// Where things are drawn, for layout tests: a rectangle's corners and bounds in screen pixels,
// whether two (turned) rectangles overlap, and the order in which the UI pass draws objects.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/render/Screen.h"

namespace tessaly::testing {

using Quad = std::array<Vector2, 4>;

inline Quad ScreenCornersOf(const RectTransform& rt) {
    Vector2 world[4];
    rt.GetWorldCorners(world);
    Quad out;
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = RectTransformUtility::WorldToScreenPoint(world[i]);
    return out;
}

inline Rect BoundsOf(const Quad& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vector2& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect ScreenRectOf(const RectTransform& rt) {
    return BoundsOf(ScreenCornersOf(rt));
}

inline Rect ScreenRect() {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// The area two axis-aligned rectangles share.
inline float SharedArea(const Rect& a, const Rect& b) {
    float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0 && h > 0 ? w * h : 0;
}

// Whether inner lies within outer, give or take slack pixels.
inline bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

// Whether two convex quads (turned rectangles) overlap by more than a sliver: separating axes.
inline bool Overlap(const Quad& a, const Quad& b, float slack = 0.5f) {
    auto separated = [&](const Quad& edges) {
        for (size_t i = 0; i < 4; ++i) {
            Vector2 e = edges[(i + 1) % 4] - edges[i];
            Vector2 axis{-e.y, e.x};
            float len = std::sqrt(axis.x * axis.x + axis.y * axis.y);
            if (len < 1e-6f) continue;
            axis = axis * (1.0f / len);
            auto range = [&](const Quad& q) {
                float lo = 1e30f, hi = -1e30f;
                for (const Vector2& p : q) {
                    float d = p.x * axis.x + p.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            auto [alo, ahi] = range(a);
            auto [blo, bhi] = range(b);
            if (ahi <= blo + slack || bhi <= alo + slack) return true;
        }
        return false;
    };
    return !separated(a) && !separated(b);
}

// The place of go in the order the UI pass draws (parents before children, siblings in order);
// -1 when go is not in the world's tree.
inline int DrawOrder(const GameObject& go) {
    World* world = World::Current();
    if (!world) return -1;
    int index = 0, found = -1;
    auto walk = [&](auto& self, const GameObject& node) -> void {
        if (&node == &go) found = index;
        ++index;
        for (size_t i = 0; i < node.ChildCount() && found < 0; ++i) self(self, *node.Child(i));
    };
    walk(walk, world->SceneRoot());
    return found;
}

}  // namespace tessaly::testing
