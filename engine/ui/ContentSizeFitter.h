/*
 * Declares a layout controller that resizes its own rectangle. The layout system calls in once per
 * axis, and both entry points lead to Fit, which reads that axis's mode.
 */
#pragma once
// Sizes its own rectangle to what its layout elements report, per axis.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component, public ILayoutController {
    TESSALY_COMPONENT(ContentSizeFitter, Component)

public:
    static void Describe(TypeBuilder<ContentSizeFitter>& t);
    uint32_t SystemRoles() const override { return ui_roles::kLayoutController; }

    FitMode HorizontalFit() const { return m_HorizontalFit; }
    FitMode VerticalFit() const { return m_VerticalFit; }
    void SetHorizontalFit(FitMode m) { ChangeField(m_HorizontalFit, m); }
    void SetVerticalFit(FitMode m) { ChangeField(m_VerticalFit, m); }

    // Axis 0 is horizontal and 1 vertical, the numbering Fit and LayoutUtility share.
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    // Tells the layout code that this controller changes its own rectangle, not those of its
    // children.
    bool ControlsSelf() const override { return true; }

protected:
    bool WantsUpdate() const override { return false; }

    // Both axes start unconstrained, so a new fitter changes nothing until a mode is set.
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

private:
    void Fit(int axis);
};

}  // namespace tessaly
