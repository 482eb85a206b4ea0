/*
 * Gives screen objects their fit to the full screen, their translated labels and their pop-open
 * animation. Init must run before the first OnOpen of a popping object, because it finds the
 * rectangle to scale and builds the paused tween that OnOpen restarts. The size comes from UIRoot,
 * and Refit applies it again after a change. The language is compared on opening, so a hidden
 * object is translated only when it is next shown.
 */
#include "framework/GameBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "framework/UIRoot.h"

namespace tessaly {

namespace {
constexpr double kPopOpenSeconds = 0.15;
}

void GameBase::Describe(TypeBuilder<GameBase>& t) {
    t.Field("m_FullScreenSizeTrans", &GameBase::m_FullScreenSizeTrans);
    t.Field("m_FullScreenScaleTrans", &GameBase::m_FullScreenScaleTrans);
    t.Field("m_LnaguageTexts", &GameBase::m_LnaguageTexts);
    t.Field("m_LanguageTextID", &GameBase::m_LanguageTextID);
    t.Field("m_PopOpen", &GameBase::m_PopOpen);
    t.Method("Init", &GameBase::Init);
    t.Method("OnOpen", &GameBase::OnOpen);
    t.Method("OnClose", &GameBase::OnClose);
    t.Method("RefreshLanguage", &GameBase::RefreshLanguage);
}

void GameBase::Init() {
    FitFullScreen();
    m_Fitted = true;
    if (m_PopOpen) {
        // Without a child named "Root" the object itself is scaled.
        GameObject* rootChild = GetGameObject()->FindChild("Root");
        m_RootTrans = rootChild ? &rootChild->Transform() : &Transform();
        RectTransform& pop = *m_RootTrans;
        pop.SetLocalScale({0, 0, 0});
        // A second Init would otherwise leave the earlier tween working on the same rectangle.
        m_PopTweener.Kill();
        // Auto-kill is off so that the finished tween can be restarted at each opening; real time
        // lets it play while the game is paused.
        m_PopTweener = TweenScale(pop, 1.0f, kPopOpenSeconds)
                           .SetEase(Ease::OutBack)
                           .SetRealTime()
                           .SetAutoKill(false)
                           .Pause();
    }
}

void GameBase::Refit(const UIRootFit&) {
    // Before Init there is nothing to redo: Init will fit to the size of that time.
    if (m_Fitted) FitFullScreen();
}

void GameBase::MoveSlideRest(Tween& slide, RectTransform& panel, float dy,
                             const std::function<Tween()>& remake) {
    if (dy == 0) return;
    const bool alive = slide.IsAlive();
    const double at = alive ? slide.Elapsed() : 0;
    const bool playing = alive && slide.IsPlaying();
    // Read in mid-slide, the position would not be the resting place. With rest y 100, dy -20 and
    // 0.3 s elapsed, the jump to the end gives 100, the panel is put at 80, and the remade slide
    // towards 80 goes on from 0.3 s, playing only if the old one was.
    if (alive) slide.Goto(slide.Duration());  // the panel at rest
    Vector2 p = panel.AnchoredPosition();
    panel.SetAnchoredPosition({p.x, p.y + dy});
    if (!alive) return;
    slide.Kill();
    slide = remake();
    slide.Goto(at, playing);
}

void GameBase::FitFullScreen() {
    UIRoot* root = UIRoot::Instance();
    if (!root) return;
    for (const Ref<RectTransform>& r : m_FullScreenSizeTrans)
        if (RectTransform* rt = r.Get()) rt->SetSize(root->m_FullScreenSize);
    for (const Ref<RectTransform>& r : m_FullScreenScaleTrans) {
        if (RectTransform* rt = r.Get()) {
            Vector3 s = rt->LocalScale();
            // Only x and y follow the screen; z keeps its value.
            rt->SetLocalScale({root->m_FullScreenScale.x, root->m_FullScreenScale.y, s.z});
        }
    }
}

void GameBase::OnOpen() {
    GameObject* self = GetGameObject();
    if (!self->ActiveSelf()) self->SetActive(true);
    self->SetAsLastSibling();
    if (m_LanguageNow != LanguageManager::Instance()->m_LanguageNow) RefreshLanguage();
    if (m_PopOpen) {
        if (RectTransform* pop = m_RootTrans.Get()) pop->SetLocalScale({0, 0, 0});
        m_PopTweener.Restart();
    }
}

void GameBase::OnClose() {
    GameObject* self = GetGameObject();
    if (self->ActiveSelf()) self->SetActive(false);
}

void GameBase::RefreshLanguage() {
    LanguageManager* language = LanguageManager::Instance();
    // A label without an id at its place keeps its text.
    size_t n = std::min(m_LnaguageTexts.size(), m_LanguageTextID.size());
    // With three labels and two ids, the first two labels are translated.
    for (size_t i = 0; i < n; ++i)
        if (Text* label = m_LnaguageTexts[i].Get())
            label->SetText(language->GetLanguage(m_LanguageTextID[i]));
    // Remembered so that OnOpen translates again only after another change of language.
    m_LanguageNow = language->m_LanguageNow;
}

}  // namespace tessaly
