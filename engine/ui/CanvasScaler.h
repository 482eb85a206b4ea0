#pragma once
// Chooses the scale factor of its root canvas from the screen: a constant factor, or the
// screen against a reference resolution, matching its width (0), its height (1) or a blend.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
    TESSALY_COMPONENT(CanvasScaler, Component)

public:
    static void Describe(TypeBuilder<CanvasScaler>& t);

    ScaleMode UiScaleMode() const { return m_UiScaleMode; }
    void SetUiScaleMode(ScaleMode m) { ChangeField(m_UiScaleMode, m); }
    Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 r) { ChangeField(m_ReferenceResolution, r); }
    ScreenMatchMode GetScreenMatchMode() const { return m_ScreenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { ChangeField(m_ScreenMatchMode, m); }
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { ChangeField(m_MatchWidthOrHeight, math::Clamp01(m)); }
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float s) { ChangeField(m_ScaleFactor, s > 0 ? s : 1); }

    // The factor for a screen of this size in pixels (never 0).
    float ComputeScaleFactor(Vector2 screen, float dpi) const;

protected:
    bool WantsUpdate() const override { return false; }

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 m_ReferenceResolution{800, 600};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0;
    float m_ScaleFactor = 1;
    float m_DefaultSpriteDpi = 96;
};

}  // namespace tessaly
