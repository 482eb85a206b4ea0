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

namespace {

// Column n of table by text id; takeCells moves the texts out of it (a table read for this).
std::unordered_map<std::string, std::string> TextsOf(DataTable& table, int language,
                                                     bool takeCells) {
    std::unordered_map<std::string, std::string> texts;
    texts.reserve(table.size());
    for (auto& [id, row] : table) {
        std::string text;
        if (language >= 0 && static_cast<size_t>(language) < row.size()) {
            std::string& cell = row[static_cast<size_t>(language)];
            text = LanguageManager::WithLineBreaks(takeCells ? std::move(cell) : cell);
        }
        texts.emplace(id, std::move(text));
    }
    return texts;
}

}  // namespace

void LanguageManager::Init() {
    int language = Extension::ToInt(
        GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLanguage, "1"));
    // Start-up comes here right after the tables were read, before anything could change one,
    // so the table in memory is the text asset as it stands: no second reading.
    m_LanguageDic = TextsOf(GameDataManager::m_Dataes[DataFile::Language], language, false);
    m_LanguageNow = language;
}

void LanguageManager::InitLanguage(int language) {
    // Read afresh: level scripts may change the shared tables, never the texts.
    std::optional<DataTable> table = GameDataManager::ReadTable("GameData_Language");
    m_LanguageDic.clear();
    if (table) m_LanguageDic = TextsOf(*table, language, true);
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
