/*
 * Sets the rectangle's size along one axis at a time to the minimum or preferred size that
 * LayoutUtility reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessaly {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit)
        .Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit);
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Returns before touching the rectangle, so its size on this axis stays as set elsewhere.
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = Transform();
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

}  // namespace tessaly
