/*
 * Computes a canvas's scale factor from the screen size or its dpi, depending on the scale mode.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode)
        .Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution)
        .Field("m_ScreenMatchMode", &CanvasScaler::m_ScreenMatchMode)
        .Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight)
        .Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor)
        .Field("m_DefaultSpriteDPI", &CanvasScaler::m_DefaultSpriteDpi);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    // The constant factor is also the fallback when scaling with the screen meets a reference or
    // screen side that is not above 0.
    float s = m_ScaleFactor;
    if (m_UiScaleMode == ScaleMode::ScaleWithScreenSize && m_ReferenceResolution.x > 0 &&
        m_ReferenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        float sx = screen.x / m_ReferenceResolution.x;
        float sy = screen.y / m_ReferenceResolution.y;
        switch (m_ScreenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blended in log space, so 0.5 treats doubling either way alike.
                float lw = std::log2(sx), lh = std::log2(sy);
                // A 1600 x 600 screen against 800 x 600 gives sx = 2 and sy = 1, so logs 1 and 0;
                // a match of 0.5 yields 2^0.5, about 1.41.
                s = std::pow(2.0f, lw + (lh - lw) * math::Clamp01(m_MatchWidthOrHeight));
                break;
            }
            case ScreenMatchMode::Expand:
                // The smaller ratio leaves the canvas at least as large as the reference on both
                // axes; Shrink's larger ratio leaves it at most as large.
                s = std::min(sx, sy);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(sx, sy);
                break;
        }
    } else if (m_UiScaleMode == ScaleMode::ConstantPhysicalSize) {
        // A dpi not above 0 counts as 96. A 192 dpi screen with the default sprite dpi gives 2.
        s = (dpi > 0 ? dpi : 96) / (m_DefaultSpriteDpi > 0 ? m_DefaultSpriteDpi : 96);
    }
    // Canvas divides by this factor, so a tiny, negative or NaN result becomes 1.
    return s > 1e-6f ? s : 1;
}

}  // namespace tessaly
