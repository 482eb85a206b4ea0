/*
 * Sends analytics events through a client that is started only on simplified-Chinese devices. Init
 * must come first, since CN is false until then and events are silently dropped.
 */
#include "services/GAManager.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "framework/AppConst.h"
#include "services/AdNetworks.h"

namespace tessaly {

std::unique_ptr<GAManager> GAManager::m_Instance;
bool GAManager::CN = false;

GAManager* GAManager::Instance() {
    if (!m_Instance) m_Instance = std::make_unique<GAManager>();
    return m_Instance.get();
}

void GAManager::Reset() {
    m_Instance.reset();
    CN = false;
}

void GAManager::Init() {
    if (m_Inited) return;
    // Set before the language test, so the decision stands until Reset even if the system language
    // changes later.
    m_Inited = true;
    CN = IsSimplifiedChinese(Platform::SystemLanguage());
    if (!CN) return;
    // A client put in beforehand is kept.
    if (!m_Client) m_Client = std::make_unique<FileAnalyticsClient>();
    m_Client->Start(AppConst::GAID(), AppConst::GAChannel());
}

void GAManager::PassLevel(int n) {
    if (CN && m_Client) m_Client->Event("Level" + std::to_string(n));
}

void GAManager::ShowReward() {
    if (CN && m_Client) m_Client->Event("RewardVideo");
}

// The file needs neither key nor channel.
void FileAnalyticsClient::Start(const std::string&, const std::string&) {}

void FileAnalyticsClient::Event(const std::string& name) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {
        {"event", name},
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    std::ofstream out(Platform::DataFile(kFileName), std::ios::app);
    // An unindented dump escapes line breaks inside the name, so each event stays on one line.
    out << line.dump() << '\n';
    // Writing to a file that didn't open also leaves the stream failed, so that case is logged
    // here too.
    if (!out) Log::Error(std::string("GAManager: could not write ") + kFileName);
}

}  // namespace tessaly
