#include "framework/LanguageManager.h"

#include "engine/core/Log.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"

namespace tessaly {

std::unique_ptr<LanguageManager> LanguageManager::m_Instance;

LanguageManager* LanguageManager::Instance() {
    if (!m_Instance) m_Instance = std::make_unique<LanguageManager>();
    return m_Instance.get();
}

void LanguageManager::Init() {
    InitLanguage(Extension::ToInt(
        GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLanguage, "1")));
}

void LanguageManager::InitLanguage(int language) {
    m_LanguageDic.clear();
    // Read afresh: level scripts may change the shared tables, never the texts.
    std::optional<DataTable> table = GameDataManager::ReadTable("GameData_Language");
    if (table) {
        for (const auto& [id, row] : *table) {
            bool has = language >= 0 && static_cast<size_t>(language) < row.size();
            m_LanguageDic[id] = has ? WithLineBreaks(row[static_cast<size_t>(language)]) : "";
        }
    }
    m_LanguageNow = language;
}

std::string LanguageManager::WithLineBreaks(std::string text) {
    size_t at = 0;
    while ((at = text.find("\\n", at)) != std::string::npos) {
        text.replace(at, 2, "\n");
        ++at;
    }
    return text;
}

std::string LanguageManager::GetLanguage(const std::string& id) const {
    auto it = m_LanguageDic.find(id);
    if (it != m_LanguageDic.end()) return it->second;
    Log::Error("ID = " + id + " Language Not Found");
    return {};
}

std::string LanguageManager::GetLanguage(LanguageID id) const {
    return GetLanguage(std::to_string(static_cast<int>(id)));
}

bool LanguageManager::ContainsKey(const std::string& id) const {
    return m_LanguageDic.contains(id);
}

void LanguageManager::ChangeLanguage() {
    int next = m_LanguageNow >= kLanguageCount || m_LanguageNow < 0 ? 1 : m_LanguageNow + 1;
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLanguage,
                                      std::to_string(next));
    InitLanguage(next);
}

}  // namespace tessaly
