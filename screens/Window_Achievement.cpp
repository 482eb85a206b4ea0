/*
 * Holds the time scale at zero between OnOpen and OnClose, while ShowAchievement fills the
 * picture, looks up its caption by sprite name and plays the shine effect found in Init.
 */
#include "screens/Window_Achievement.h"

#include "screens/ScreenCommon.h"

namespace tessaly {

using namespace screens;

void Window_Achievement::Describe(TypeBuilder<Window_Achievement>& t) {
    t.Field("m_Achievement", &Window_Achievement::m_Achievement);
    t.Field("m_AchievementText", &Window_Achievement::m_AchievementText);
}

void Window_Achievement::Init() {
    WindowBase::Init();
    if (m_Achievement) m_Shiny = m_Achievement->GetComponent<ShineEffect>();
}

void Window_Achievement::OnOpen() {
    WindowBase::OnOpen();
    SetTimeScale(0);
}

void Window_Achievement::OnClose() {
    WindowBase::OnClose();
    SetTimeScale(1);
}

void Window_Achievement::ShowAchievement(std::shared_ptr<Sprite> achieveSprite) {
    // Read before achieveSprite is moved from below; a null sprite gives an empty name as the text
    // key.
    std::string name = achieveSprite ? achieveSprite->Name() : std::string();
    if (m_Achievement) m_Achievement->SetSprite(std::move(achieveSprite));
    if (m_AchievementText) m_AchievementText->SetText(Lang(name));
    if (ShineEffect* s = m_Shiny.Get()) s->Play();
}

}  // namespace tessaly
