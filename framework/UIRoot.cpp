/*
 * Fits the UI to the screen and runs the overlays shown over the game. Init publishes the
 * instance, measures through FitToScreen, which stores what Fit computes, and builds paused tweens
 * in PrepareAnimations; Refit repeats only the measuring and hands the earlier values to the
 * screens. The overlay methods restart those prepared tweens, so Init has to run before them. An
 * empty template reference skips just its own part of an overlay.
 */
#include "framework/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/CoroutineManager.h"
#include "framework/FileManager.h"
#include "framework/GameBase.h"

namespace tessaly {

namespace {

constexpr float kTallScreenRatio = 1.8f;
constexpr float kTallUpPos = 75;
constexpr float kTallDownPos = 35;
constexpr float kTopNoticeSeconds = 3;
constexpr const char* kShareFile = "ScreenShot.jpg";

// Changes alpha only and keeps the colour. Null is accepted, so a GetComponent result can be
// passed straight in.
void SetAlpha(Graphic* graphic, float alpha) {
    if (!graphic) return;
    Color c = graphic->GetColor();
    c.a = alpha;
    graphic->SetColor(c);
}

}  // namespace

Ref<UIRoot> UIRoot::m_Instance;

void UIRoot::Describe(TypeBuilder<UIRoot>& t) {
    t.Field("m_FullScreenTrans", &UIRoot::m_FullScreenTrans);
    t.Field("m_FullScreenScaleTrans", &UIRoot::m_FullScreenScaleTrans);
    t.Field("m_WindowPanels", &UIRoot::m_WindowPanels);
    t.Field("m_ClickEffectTrans", &UIRoot::m_ClickEffectTrans);
    t.Field("m_LoadingBG", &UIRoot::m_LoadingBG);
    t.Field("m_TopBG", &UIRoot::m_TopBG);
    t.Field("m_TopText", &UIRoot::m_TopText);
    t.Field("m_LoadingSign", &UIRoot::m_LoadingSign);
    t.Field("m_FloatText", &UIRoot::m_FloatText);
    t.Method("ShowLoading", &UIRoot::ShowLoading);
    t.Method("HideLoading", &UIRoot::HideLoading);
    t.Method("ShowClickEffect", &UIRoot::ShowClickEffect);
}

UIRoot* UIRoot::Instance() {
    return m_Instance.Get();
}

UIRootFit UIRoot::Fit(Vector2 screen, Vector2 reference, bool landscape) {
    UIRootFit fit;
    float w = screen.x, h = screen.y;
    fit.realScreenSize = screen;
    float longSide = landscape ? w : h;
    float shortSide = landscape ? h : w;
    // The shortSide test also avoids a division by zero while there is no screen. A 750 x 1334
    // screen has ratio 1.78 and gets no offsets; 1080 x 2400 has 2.22 and gets both.
    if (shortSide > 0 && longSide / shortSide > kTallScreenRatio) {
        fit.upPos = kTallUpPos;
        fit.downPos = kTallDownPos;
    }
    float rx = reference.x > 0 ? reference.x : 1, ry = reference.y > 0 ? reference.y : 1;
    float sx = w / rx, sy = h / ry;
    if (sx <= 0 || sy <= 0) {
        // No screen yet: the reference itself, unscaled.
        fit.fullScreenSize = {rx, ry};
        fit.fullScreenScale = {1, 1};
        return fit;
    }
    // The smaller scale wins, so the whole reference fits and the other axis gets the spare room.
    // With a 750 x 1334 reference, 1080 x 2400 gives sx 1.44 and sy 1.80: the width matches, the
    // full size is 750 x 1666.7 and the scale about {1, 1.25}.
    if (sy > sx) {
        fit.matchWidth = true;
        fit.adScale = sx;
        fit.fullScreenScale = {1, h / (sx * ry)};
        fit.fullScreenSize = {rx, h / sx};
    } else {
        // For 1536 x 2048, sx is 2.048 and sy 1.535, so the height matches, the full size is
        // 1000.5 x 1334 and the scale {1.334, 1}. Equal scales also end here, with a scale of {1,
        // 1}.
        fit.matchWidth = false;
        fit.adScale = sy;
        fit.fullScreenScale = {w / (sy * rx), 1};
        fit.fullScreenSize = {w / sy, ry};
    }
    return fit;
}

void UIRoot::Init() {
    m_Instance = this;
    FitToScreen();
    PrepareAnimations();
}

// The old measurements are copied before FitToScreen overwrites them, because GameBase::Refit is
// given the old fit. matchWidth is not stored on the root, so it keeps its default in that copy.
void UIRoot::Refit() {
    UIRootFit before;
    before.realScreenSize = m_RealScreenSize;
    before.fullScreenSize = m_FullScreenSize;
    before.fullScreenScale = m_FullScreenScale;
    before.adScale = m_AdScale;
    before.upPos = m_UpPos;
    before.downPos = m_DownPos;
    FitToScreen();
    // Screens live under the root, but a level or widget may be parked elsewhere in the scene.
    GameObject& scene = GetGameObject()->GetWorld().SceneRoot();
    for (GameBase* screen : scene.GetComponentsInChildren<GameBase>(true)) screen->Refit(before);
    // Laid out for the new shape now, so a tap placed from an object's rectangle lands on it.
    UiSystem::UpdateLayout();
}

void UIRoot::FitToScreen() {
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    Vector2 reference = scaler ? scaler->ReferenceResolution() : Vector2{750, 1334};
    bool landscape =
        Platform::OrientationOf(Screen::Width(), Screen::Height()) == ScreenOrientation::Landscape;
    UIRootFit fit = Fit(screen, reference, landscape);
    m_RealScreenSize = fit.realScreenSize;
    m_UpPos = fit.upPos;
    m_DownPos = fit.downPos;
    m_AdScale = fit.adScale;
    m_FullScreenScale = fit.fullScreenScale;
    m_FullScreenSize = fit.fullScreenSize;
    if (scaler) {
        scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
        // The canvas matches the axis Fit chose, so its scale agrees with m_AdScale and
        // m_FullScreenSize is in its layout units.
        scaler->SetMatchWidthOrHeight(fit.matchWidth ? 0.0f : 1.0f);
    }

    for (const Ref<RectTransform>& r : m_FullScreenTrans)
        if (RectTransform* rt = r.Get()) rt->SetSize(m_FullScreenSize);
    for (const Ref<RectTransform>& r : m_FullScreenScaleTrans) {
        if (RectTransform* rt = r.Get()) {
            Vector3 s = rt->LocalScale();
            rt->SetLocalScale({m_FullScreenScale.x, m_FullScreenScale.y, s.z});
        }
    }
}

void UIRoot::PrepareAnimations() {
    if (RectTransform* sign = m_LoadingSign.Get()) {
        // Each loop is one full turn in 2 s, so the jump back to the start is not visible.
        // Auto-kill is off because ShowLoading and HideLoading restart and pause this same tween.
        m_LoadingSignTweener = TweenRotate(*sign, {0, 0, -360}, 2, RotateMode::By)
                                   .SetEase(Ease::Linear)
                                   .SetLoops(-1, LoopType::Restart)
                                   .SetRealTime()
                                   .SetAutoKill(false)
                                   .Pause();
    }
    if (Text* label = m_FloatText.Get()) {
        // The template's height and alpha are saved here, before anything changes them, and
        // ShowFloat puts them back before each replay. The text moves to y 200 over 2 s and fades
        // out during the second one.
        m_FloatStartY = label->Transform().AnchoredPosition().y;
        m_FloatAlpha = label->GetColor().a;
        Sequence s = Tweens::NewSequence();
        s.Insert(0, TweenMoveY(label->Transform(), 200, 2, TweenSpace::Anchored));
        s.Insert(1, TweenFade(*label, 0, 1));
        s.SetRealTime().SetAutoKill(false).SetOwner(this).Pause();
        m_TextTweener = s;
        // Nothing floats until the first message.
        SetAlpha(label, 0);
    }
    if (RectTransform* effect = m_ClickEffectTrans.Get()) {
        // The template's scale and alpha are the end values of the effect, so they are read before
        // the object is shrunk to zero. It grows for 1 s, while the image goes from alpha 1 to the
        // template's alpha between 0.5 s and 1 s.
        m_ClickEffectScale = effect->LocalScale();
        Image* image = effect->GetComponent<Image>();
        m_ClickEffectAlpha = image ? image->GetColor().a : 1;
        Sequence s = Tweens::NewSequence();
        effect->SetLocalScale({0, 0, 0});
        s.Insert(0, TweenScale(*effect, m_ClickEffectScale, 1));
        if (image) {
            SetAlpha(image, 1);
            s.Insert(0.5, TweenFade(*image, m_ClickEffectAlpha, 0.5));
        }
        s.SetRealTime().SetAutoKill(false).SetOwner(this).Pause();
        m_ClickEffectTweener = s;
    }
}

void UIRoot::Update() {
    if (Input::GetMouseButtonDown(0)) ShowClickEffect();
}

void UIRoot::ShowClickEffect() {
    RectTransform* effect = m_ClickEffectTrans.Get();
    if (!effect) return;
    Vector3 screen(Input::MousePosition());
    // Without a main camera the pixel position serves as the world position. The effect keeps its
    // own z, so only its place on the screen changes.
    Vector3 world = Camera::Main() ? Camera::Main()->ScreenToWorldPoint(screen) : screen;
    world.z = effect->Position().z;
    effect->SetPosition(world);
    // The start state, set again so a replay mid-way starts from nothing.
    effect->SetLocalScale({0, 0, 0});
    SetAlpha(effect->GetComponent<Image>(), 1);
    m_ClickEffectTweener.Restart();
}

bool UIRoot::InputBlocked() const {
    const Image* mask = m_LoadingBG.Get();
    return mask && mask->RaycastTarget();
}

// Calls are not counted: one HideLoading ends the block after several ShowLoading calls.
void UIRoot::ShowLoading() {
    if (RectTransform* sign = m_LoadingSign.Get()) sign->GetGameObject()->SetActive(true);
    if (Image* mask = m_LoadingBG.Get()) {
        mask->SetColor(Color{0, 0, 0, 0.4f});
        mask->SetRaycastTarget(true);
    }
    m_LoadingSignTweener.Restart();
}

void UIRoot::HideLoading() {
    if (RectTransform* sign = m_LoadingSign.Get()) sign->GetGameObject()->SetActive(false);
    // The mask object is not deactivated, only made transparent; clearing the raycast flag is what
    // lets input through, and InputBlocked reads that same flag.
    if (Image* mask = m_LoadingBG.Get()) {
        mask->SetColor(Color{0, 0, 0, 0});
        mask->SetRaycastTarget(false);
    }
    m_LoadingSignTweener.Pause();
}

void UIRoot::ShowTop(LanguageID id) {
    ShowTop(LanguageManager::Instance()->GetLanguage(id));
}

void UIRoot::ShowTop(const std::string& text) {
    if (Image* bg = m_TopBG.Get()) bg->GetGameObject()->SetActive(true);
    if (Text* label = m_TopText.Get()) {
        label->GetGameObject()->SetActive(true);
        label->SetText(text);
    }
    // The delayed call holds a Ref instead of this, because the root may be gone when the delay
    // ends. KeyCoTop identifies the delay, so a newer notice replaces the pending hide and gets
    // its full 3 s.
    Ref<UIRoot> self(this);
    CoroutineManager::Instance()->DelayTime(
        kTopNoticeSeconds,
        [self] {
            UIRoot* root = self.Get();
            if (!root) return;
            if (Image* bg = root->m_TopBG.Get()) bg->GetGameObject()->SetActive(false);
            if (Text* label = root->m_TopText.Get()) label->GetGameObject()->SetActive(false);
        },
        AppConst::KeyCoTop);
}

void UIRoot::ShowFloat(LanguageID id) {
    ShowFloat(LanguageManager::Instance()->GetLanguage(id));
}

void UIRoot::ShowFloat(const std::string& text) {
    Text* label = m_FloatText.Get();
    if (!label) return;
    label->SetText(text);
    Vector2 p = label->Transform().AnchoredPosition();
    label->Transform().SetAnchoredPosition({p.x, m_FloatStartY});
    SetAlpha(label, m_FloatAlpha);
    m_TextTweener.Restart();
}

void UIRoot::CaptureShare(std::function<void()> callback) {
    std::string path = FileManager::PathOf(kShareFile).string();
    // The callback waits for the written file, not just for the next frame: a capture asked
    // between frames is written only at the end of the next one.
    auto done = [callback = std::move(callback)](bool, const std::string&) {
        if (callback) CoroutineManager::Instance()->DelayFrame(callback);
    };
    ScreenCapture::CaptureScreenshot(path, done, this);
}

}  // namespace tessaly
