/*
 * Gives the screens short calls into the sound, save, language and window managers. The Global
 * pair works on the GameGlobalFile store and the Info pair on GameInfoFile, so a key written
 * through one pair is not looked up by the other.
 */
#include "screens/ScreenCommon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/SoundManager.h"

namespace tessaly::screens {

void PlayClick() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick, 1.0f, false);
}

std::string Global(const std::string& key, const std::string& defaultValue) {
    return GameDataManager::GetSerializeData(AppConst::GameGlobalFile, key, defaultValue);
}

void SetGlobal(const std::string& key, const std::string& value) {
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, key, value);
}

bool InfoTrue(const std::string& key) {
    // The match is exact: an absent key reads as empty and counts as false, as would "true".
    return GameDataManager::GetSerializeData(AppConst::GameInfoFile, key, "") == "True";
}

void SetInfoTrue(const std::string& key) {
    GameDataManager::SetSerializeData(AppConst::GameInfoFile, key, "True");
}

std::string Lang(LanguageID id) {
    return LanguageManager::Instance()->GetLanguage(id);
}
std::string Lang(const std::string& id) {
    return LanguageManager::Instance()->GetLanguage(id);
}

void SetTimeScale(float scale) {
    Time::SetTimeScale(scale);
}

bool WindowShown(WindowName name) {
    WindowBase* w = WindowManager::Instance()->GetWindowBase(name);
    // A window that exists but sits under an inactive parent counts as not shown.
    return w && w->GetGameObject()->ActiveInHierarchy();
}

}  // namespace tessaly::screens
