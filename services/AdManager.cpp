#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "framework/StartupObject.h"

namespace tessaly {

Ref<AdManager> AdManager::m_Instance;

AdManager* AdManager::Instance() {
    return ManagerInstance(m_Instance);
}

void AdManager::Init() {
    if (m_Inited) return;
    m_Inited = true;
    Log::Info("AdManager: no advertisement network in this build");
}

void AdManager::ShowRewardAd(std::function<void()>) {}

bool AdManager::ShowBannerMed() {
    return false;
}

void AdManager::HideBannerMed() {}

}  // namespace tessaly
