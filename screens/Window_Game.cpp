#include "screens/Window_Game.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"

namespace tessaly {

void Window_Game::Describe(TypeBuilder<Window_Game>& t) {
    t.Field("m_BatteryText", &Window_Game::m_BatteryText);
    t.Field("m_BatteryDesText", &Window_Game::m_BatteryDesText);
    t.Field("m_GameRoot", &Window_Game::m_GameRoot);
}

void Window_Game::Init() {
    WindowBase::Init();
}

void Window_Game::OnOpen() {
    WindowBase::OnOpen();
    ShowBattery();
}

void Window_Game::ShowBattery() {
    if (Text* label = m_BatteryText.Get())
        label->SetText(
            GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, "") +
            "%");
}

bool Window_Game::AddSubBattery(int num, std::function<void()> failBack) {
    int battery = Extension::ToInt(
        GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, "0"));
    if (battery + num < 0) {
        // The ad battery offer that runs failBack after its reward comes with the screens.
        Log::Info("Window_Game: not enough battery for " + std::to_string(num));
        return false;
    }
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery,
                                      std::to_string(battery + num));
    ShowBattery();
    return true;
}

}  // namespace tessaly
