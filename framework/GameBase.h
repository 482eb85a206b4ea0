#pragma once
// Base of every screen object: windows, level scripts and dialogue widgets. It fits listed
// rectangles to the full screen, translates listed labels, and pops open when shown.
//
// Derived classes extend the virtual operations and call the base form first.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class RectTransform;
class Text;
struct UIRootFit;

class GameBase : public Component {
    TESSALY_COMPONENT(GameBase, Component)

public:
    static void Describe(TypeBuilder<GameBase>& t);

    // Once, after creation: sizes and scales the listed rectangles to the UI root's full
    // screen, and prepares the pop-open animation (paused, real time, kept) when m_PopOpen.
    virtual void Init();
    // Shows the object, brings it to the front, retranslates when the language changed since
    // the last translation, and replays the pop-open animation from scale 0.
    virtual void OnOpen();
    // Hides the object.
    virtual void OnClose();
    // Each label of m_LnaguageTexts gets the text of the id at its place (the language
    // manager has turned its backslash-n pairs into line breaks).
    virtual void RefreshLanguage();
    // The screen changed size: when Init ran, the listed rectangles are fitted again to the
    // UI root's new full screen. before: the fit they had, so a derived class can move again
    // what it placed by it.
    virtual void Refit(const UIRootFit& before);

    std::vector<Ref<RectTransform>> m_FullScreenSizeTrans;
    std::vector<Ref<RectTransform>> m_FullScreenScaleTrans;
    std::vector<Ref<Text>> m_LnaguageTexts;
    std::vector<std::string> m_LanguageTextID;
    bool m_PopOpen = false;
    Ref<RectTransform> m_RootTrans;
    int m_LanguageNow = -1;  // -1: never translated, so the first opening translates
    Tween m_PopTweener;

protected:
    bool WantsUpdate() const override { return false; }

    // Moves the resting place of a panel that slides in with a from-tween by dy layout units
    // (y up) and remakes the slide, left where the old one stood. remake makes the slide from
    // the panel at its new resting place.
    static void MoveSlideRest(Tween& slide, RectTransform& panel, float dy,
                              const std::function<Tween()>& remake);

private:
    void FitFullScreen();

    bool m_Fitted = false;
};

}  // namespace tessaly
