#include "services/TimeManager.h"

#include "engine/core/Log.h"

namespace tessaly {

std::unique_ptr<TimeManager> TimeManager::m_Instance;

TimeManager* TimeManager::Instance() {
    if (!m_Instance) m_Instance = std::make_unique<TimeManager>();
    return m_Instance.get();
}

void TimeManager::Init() {
    if (m_Started) return;
    m_Started = true;
    Log::Info("TimeManager: no network time in this build; the battery does not refill");
}

}  // namespace tessaly
