/*
 * Checks and changes saved settings through GameDataManager, with nullopt for success and a
 * message for failure; ExpectSaved compares what is already in memory and loads nothing, while
 * SetSaved initialises the file's data before it stores a value.
 */
#include "framework/SavedScriptCommands.h"

#include "framework/AppConst.h"
#include "framework/GameDataManager.h"

namespace tessaly {

std::optional<std::string> SavedScriptCommands::ExpectSaved(const std::string& file,
                                                            const std::string& key,
                                                            const std::string& wanted) {
    auto store = GameDataManager::m_SerializeDataes.find(file);
    if (store == GameDataManager::m_SerializeDataes.end())
        return "expect-saved: the saved file \"" + file + "\" is not loaded (key \"" + key +
               "\", wanted \"" + wanted + "\")";
    auto it = store->second.find(key);
    // An absent key and a saved empty text compare alike, so wanting "" holds for both. If
    // "LevelNow" is "4" and "5" is wanted, the message quotes both; "(absent)" marks a missing
    // key.
    std::string found = it != store->second.end() ? it->second : "";
    if (found == wanted) return std::nullopt;
    return "expect-saved: " + file + " \"" + key + "\" is \"" + found + "\", wanted \"" + wanted +
           "\"" + (it == store->second.end() ? " (absent)" : "");
}

std::optional<std::string> SavedScriptCommands::SetSaved(const std::string& file,
                                                         const std::string& key,
                                                         const std::string& value) {
    // Both refusals come before InitSerializeData, so a rejected command leaves the saved data as
    // it was.
    if (file != AppConst::GameGlobalFile && file != AppConst::GameInfoFile)
        return "set-saved: the game keeps no saved file \"" + file + "\" (only " +
               AppConst::GameGlobalFile + " and " + AppConst::GameInfoFile + ")";
    if (key.empty()) return "set-saved: an empty key";
    GameDataManager::InitSerializeData(file);
    GameDataManager::SetSerializeData(file, key, value);
    return std::nullopt;
}

}  // namespace tessaly
