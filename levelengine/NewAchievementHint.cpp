/*
 * Plays the achievement banner's whole appearance as one sequence owned by the component, and
 * fills its title from the language table.
 */
#include "levelengine/NewAchievementHint.h"

#include "engine/tween/TransformTweens.h"
#include "framework/LanguageManager.h"
#include "framework/UIRoot.h"
#include "levelengine/Timing.h"

namespace tessaly {

void NewAchievementHint::Describe(TypeBuilder<NewAchievementHint>& t) {
    t.Field("achievement", &NewAchievementHint::achievement);
    t.Field("achievementText", &NewAchievementHint::achievementText);
    t.Field("m_TitleText", &NewAchievementHint::m_TitleText);
    t.Field("rect", &NewAchievementHint::rect);
    t.Method("Init", &NewAchievementHint::Init);
}

void NewAchievementHint::Init() {
    RectTransform* moving = rect.Get() ? rect.Get() : &Transform();
    float height = 1334;
    if (UIRoot* root = UIRoot::Instance()) height = root->m_FullScreenSize.y;
    // A height of 1334, also the fallback without a UIRoot, gives rest 0; 1624 gives 145, so the
    // banner starts at 395 and drops 250.
    const float rest = RestY(height);
    moving->SetAnchoredPosition({0, rest + 250});
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenMoveY(*moving, rest, 1.0).SetEase(Ease::OutBounce));
    seq.AppendInterval(3.0);
    // The exit goes to a fixed 400, not to a place relative to rest.
    seq.Append(TweenMoveY(*moving, 400, 0.2).SetEase(Ease::Linear));
    if (Text* title = m_TitleText.Get())
        title->SetText(LanguageManager::Instance()->GetLanguage(LanguageID::GameNewAch));
}

}  // namespace tessaly
