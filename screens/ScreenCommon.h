#pragma once
// Small helpers every window of the shell uses: the click sound, saved values, texts, windows.

#include <string>

#include "framework/AppConst.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/WindowManager.h"

namespace tessaly::screens {

// effect_uiclick at volume scale 1, without interruption: every Btn_ handler starts with it.
void PlayClick();

std::string Global(const std::string& key, const std::string& defaultValue = "");
void SetGlobal(const std::string& key, const std::string& value);
// Whether a key of "GameInfo" (achievements, steps, hints) is saved as "True".
bool InfoTrue(const std::string& key);
void SetInfoTrue(const std::string& key);

std::string Lang(LanguageID id);
std::string Lang(const std::string& id);

void SetTimeScale(float scale);

template <class T>
T* GetWindow(WindowName name) {
    return WindowManager::Instance()->GetWindow<T>(name);
}
template <class T>
T* OpenWindow(WindowName name) {
    return WindowManager::Instance()->OpenWindow<T>(name);
}
inline void CloseWindow(WindowName name) {
    WindowManager::Instance()->CloseWindow(name);
}

// Whether the window exists and is active in the scene.
bool WindowShown(WindowName name);

}  // namespace tessaly::screens
