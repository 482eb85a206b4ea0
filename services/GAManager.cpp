#include "services/GAManager.h"

#include "engine/core/Log.h"

namespace tessaly {

std::unique_ptr<GAManager> GAManager::m_Instance;
bool GAManager::CN = false;

GAManager* GAManager::Instance() {
    if (!m_Instance) m_Instance = std::make_unique<GAManager>();
    return m_Instance.get();
}

void GAManager::Init() {
    if (m_Inited) return;
    m_Inited = true;
    Log::Info("GAManager: analytics are off in this build");
}

void GAManager::PassLevel(int) {}

void GAManager::ShowReward() {}

}  // namespace tessaly
