/*
 * Prepares the bar's slide and one win animation per icon in Init, then replays them on demand.
 * OnOpen reads the saved endings of the open level to light its icons and starts the slide;
 * GetAchievement later lights a single icon during play. The icon, shine and animation lists share
 * one index, the number of the ending.
 */
#include "screens/Window_Top.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "framework/AssetBundleManager.h"
#include "framework/UIRoot.h"
#include "levelengine/LevelBase.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_Game.h"

namespace tessaly {

using namespace screens;

namespace {

std::shared_ptr<Sprite> IconPicture(int index) {
    return AssetBundleManager::Instance()->LoadAsset<Sprite>(AssetBundleNames::textures,
                                                             "Achievement" + std::to_string(index));
}

}  // namespace

void Window_Top::Describe(TypeBuilder<Window_Top>& t) {
    t.Field("achievementBGs", &Window_Top::achievementBGs);
    t.Field("m_Achievements", &Window_Top::m_Achievements);
    t.Field("m_UITopTrans", &Window_Top::m_UITopTrans);
    t.Field("m_PointerTrans", &Window_Top::m_PointerTrans);
    t.Field("m_GuidTrans", &Window_Top::m_GuidTrans);
    t.Method("Btn_Help", &Window_Top::Btn_Help);
    t.Method("Btn_Setting", &Window_Top::Btn_Setting);
    t.Method("Btn_Achievement", &Window_Top::Btn_Achievement);
}

void Window_Top::Init() {
    WindowBase::Init();
    if (RectTransform* bar = m_UITopTrans.Get()) {
        Vector2 p = bar->AnchoredPosition();
        float upPos = UIRoot::Instance() ? UIRoot::Instance()->m_UpPos : 0;
        // The bar drops by the top inset before its slide is made, because the slide takes the
        // bar's current place as its end. With an inset of 80, y -20 becomes -100.
        p.y -= upPos;
        bar->SetAnchoredPosition(p);
        m_UITopTweener = MakeSlide(*bar);
    }
    m_AchievementShiny.clear();
    m_AchievementTweeners.clear();
    for (const Ref<Image>& iconRef : m_Achievements) {
        Image* icon = iconRef.Get();
        ShineEffect* shine = icon ? icon->GetComponent<ShineEffect>() : nullptr;
        // An entry is added even for a missing icon or effect, or the later ones would slip out of
        // step with m_Achievements.
        m_AchievementShiny.push_back(shine);
        Sequence s = Tweens::NewSequence();
        if (icon) {
            RectTransform& t = icon->Transform();
            Ref<ShineEffect> shineRef(shine);
            // The flip starts at width 0, and three Yoyo loops go to 1, back to 0 and to 1 again,
            // so it ends face on. Growth to 1.5, the shake and the shrink follow; the whole takes
            // 0.3 + 0.15 + 0.1 + 0.05 = 0.6 seconds.
            s.AppendCallback([&t] {
                 t.SetLocalScale({0, 1, 1});
             })
                .Append(TweenScale(t, Vector3{1, 1, 1}, 0.1).SetLoops(3, LoopType::Yoyo))
                .Append(TweenScale(t, Vector3{1.5f, 1.5f, 1}, 0.15))
                .Append(TweenShakeRotation(t, 0.1, Vector3{0, 0, 60}, 1, 90, true))
                .Append(TweenScale(t, Vector3{1, 1, 1}, 0.05))
                .AppendCallback([shineRef] {
                    if (ShineEffect* sh = shineRef.Get()) sh->Play();
                });
            t.SetLocalScale({1, 1, 1});
        }
        s.SetAutoKill(false).SetOwner(this);
        s.Pause();
        m_AchievementTweeners.push_back(s);
    }
}

Tween Window_Top::MakeSlide(RectTransform& bar) {
    // From makes 0 the start and the bar's present y the end, so the bar must stand at its resting
    // place when this is called.
    Tween slide = TweenMoveY(bar, 0, 0.5).SetEase(Ease::OutBack).From();
    slide.SetAutoKill(false).SetOwner(this).Pause();
    return slide;
}

void Window_Top::Refit(const UIRootFit& before) {
    WindowBase::Refit(before);
    RectTransform* bar = m_UITopTrans.Get();
    UIRoot* root = UIRoot::Instance();
    if (!bar || !root) return;
    // The inset is subtracted from y, so the shift is old minus new: from 80 to 50 the bar rises
    // by 30. The old slide ends at the old place, hence the function that makes a new one.
    MoveSlideRest(m_UITopTweener, *bar, before.upPos - root->m_UpPos,
                  [this, bar] { return MakeSlide(*bar); });
}

void Window_Top::OnOpen() {
    RefreshAchievement();
    m_UITopTweener.Restart();
    WindowBase::OnOpen();
}

void Window_Top::RefreshAchievement() {
    auto* game = GetWindow<Window_Game>(WindowName::Window_Game);
    LevelBase* level = game ? dynamic_cast<LevelBase*>(game->m_LevelNow.Get()) : nullptr;
    // Without an open puzzle level the name is empty, and every icon goes dark below.
    levelName = level ? level->m_LevelName : std::string();
    for (size_t j = 0; j < m_Achievements.size(); ++j) {
        Image* icon = m_Achievements[j].Get();
        if (!icon) continue;
        // The saved key joins level name, "A" and ending number: "L5" and 1 give "L5A1".
        bool won = !levelName.empty() && InfoTrue(levelName + "A" + std::to_string(j));
        icon->SetEnabled(won);
        if (!won) continue;
        icon->SetSprite(IconPicture(static_cast<int>(j)));
        if (j < m_AchievementShiny.size())
            if (ShineEffect* s = m_AchievementShiny[j].Get()) s->Play();
    }
}

// Changes the picture only; nothing is saved here. A number without an icon is ignored.
void Window_Top::GetAchievement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_Achievements.size()) return;
    Image* icon = m_Achievements[static_cast<size_t>(index)].Get();
    if (!icon) return;
    icon->SetSprite(IconPicture(index));
    icon->SetEnabled(true);
    if (static_cast<size_t>(index) < m_AchievementTweeners.size())
        m_AchievementTweeners[static_cast<size_t>(index)].Restart();
}

void Window_Top::Btn_Help() {
    PlayClick();
    // Real time, because the hint opened next stops game time and would freeze the shrinking
    // guide.
    if (m_GuidTrans) TweenScale(*m_GuidTrans, 0.0f, 0.25).SetRealTime().SetOwner(this);
    OpenWindow<WindowBase>(WindowName::Window_Hint);
}

void Window_Top::Btn_Setting() {
    PlayClick();
    OpenWindow<WindowBase>(WindowName::Window_Setting);
}

void Window_Top::Btn_Achievement(int index) {
    PlayClick();
}

}  // namespace tessaly
