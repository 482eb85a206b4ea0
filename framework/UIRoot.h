#pragma once
// The root of all screens, copied from the template "UIRoot" at start-up. It measures the
// screen at start (and again when a desktop window changes size), derives the full-screen size and
// scale in layout units, holds the three window panels, and offers the game-wide overlays: the
// loading mask (whose raycast flag is the one input block of the game), the click effect, the
// floating text, the top notice and the screen capture for sharing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "framework/LanguageManager.h"

namespace tessaly {

class Image;
class RectTransform;
class Text;

// What fitting a W x H pixel screen to an Rx x Ry reference gives.
struct UIRootFit {
    Vector2 realScreenSize;
    Vector2 fullScreenSize;
    Vector2 fullScreenScale;
    float adScale = 1;
    float upPos = 0;
    float downPos = 0;
    bool matchWidth = true;  // the canvas matches the reference width (else its height)
};

class UIRoot : public Component {
    TESSALY_COMPONENT(UIRoot, Component)

public:
    static void Describe(TypeBuilder<UIRoot>& t);

    // The root made by Init; nullptr before.
    static UIRoot* Instance();
    // The fit of a screen in pixels to a reference resolution; landscape picks the long side.
    static UIRootFit Fit(Vector2 screen, Vector2 reference, bool landscape);

    // Becomes Instance, fits to the screen, sizes and scales the listed rectangles and
    // prepares the three animations, paused. Once, at start-up.
    void Init();
    // After the screen changed size: fits to it again as Init does, and every screen object
    // in the scene refits (GameBase::Refit), open or closed.
    void Refit();

    // The click effect at the pointer, replayed from its start.
    void ShowClickEffect();
    // The input block with the spinning sign, and its end.
    void ShowLoading();
    void HideLoading();
    // A notice for 3 s of game time; a second one within that time replaces it.
    void ShowTop(LanguageID id);
    void ShowTop(const std::string& text);
    // A short rising message; a second one restarts it with the new text.
    void ShowFloat(LanguageID id);
    void ShowFloat(const std::string& text);
    // Writes the screen to "ScreenShot.jpg" in the data folder at the end of this frame, then
    // runs the callback one frame after the file was written.
    void CaptureShare(std::function<void()> callback);

    // Whether the loading mask catches input now (the input block).
    bool InputBlocked() const;

    // --- measured by Init; read-only to others ---
    Vector2 m_RealScreenSize;
    Vector2 m_FullScreenSize;
    Vector2 m_FullScreenScale{1, 1};
    float m_AdScale = 1;
    float m_UpPos = 0;
    float m_DownPos = 0;

    // --- set in the template ---
    std::vector<Ref<RectTransform>> m_FullScreenTrans;
    std::vector<Ref<RectTransform>> m_FullScreenScaleTrans;
    std::vector<Ref<RectTransform>> m_WindowPanels;
    Ref<RectTransform> m_ClickEffectTrans;
    Ref<Image> m_LoadingBG;
    Ref<Image> m_TopBG;
    Ref<Text> m_TopText;
    Ref<RectTransform> m_LoadingSign;
    Ref<Text> m_FloatText;

    Tween m_LoadingSignTweener;
    Tween m_ClickEffectTweener;
    Tween m_TextTweener;

protected:
    void Update() override;

private:
    // Measures the screen and sizes and scales the root's own listed rectangles.
    void FitToScreen();
    void PrepareAnimations();

    static Ref<UIRoot> m_Instance;
    Vector3 m_ClickEffectScale{1, 1, 1};
    float m_ClickEffectAlpha = 1;
    float m_FloatStartY = 0;
    float m_FloatAlpha = 1;
};

}  // namespace tessaly
