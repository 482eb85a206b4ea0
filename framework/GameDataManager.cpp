#include "framework/GameDataManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/FileManager.h"

namespace tessaly {

std::map<DataFile, DataTable> GameDataManager::m_Dataes;
std::map<std::string, SerializeData> GameDataManager::m_SerializeDataes;
GameDataManager::TableSource GameDataManager::m_TableSource;

const char* DataFileName(DataFile file) {
    switch (file) {
        case DataFile::Items:
            return "Items";
        case DataFile::Chat:
            return "Chat";
        case DataFile::Choice:
            return "Choice";
        case DataFile::Language:
            return "Language";
        case DataFile::LevelInfo:
            return "LevelInfo";
    }
    return "";
}

void GameDataManager::Init() {
    LoadTablesFrom([](const std::string& assetName) -> std::string {
        auto asset = AssetBundleManager::Instance()->LoadAsset<TextAsset>(
            AssetBundleNames::gamedatas, assetName);
        return asset ? asset->text : std::string();
    });
    InitSerializeData(AppConst::GameGlobalFile);
    InitSerializeData(AppConst::GameInfoFile);
}

void GameDataManager::LoadTablesFrom(TableSource source) {
    m_TableSource = std::move(source);
    for (int i = 0; i < kDataFileCount; ++i) {
        auto file = static_cast<DataFile>(i);
        std::optional<DataTable> table = ReadTable(std::string("GameData_") + DataFileName(file));
        m_Dataes[file] = table ? std::move(*table) : DataTable();
    }
}

std::optional<DataTable> GameDataManager::ReadTable(const std::string& assetName) {
    std::string text = m_TableSource ? m_TableSource(assetName) : std::string();
    if (text.empty()) {
        Log::Error("GameDataManager: no data table " + assetName);
        return std::nullopt;
    }
    std::string error;
    std::optional<DataTable> table = ParseTable(text, &error);
    if (!table) Log::Error("GameDataManager: " + assetName + " is not a data table: " + error);
    return table;
}

std::optional<DataTable> GameDataManager::ParseTable(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<DataTable> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object() || !doc.contains("Datas") || !doc["Datas"].is_array())
        return fail("no array \"Datas\"");
    DataTable table;
    size_t index = 0;
    for (const auto& row : doc["Datas"]) {
        if (!row.is_object() || !row.contains("Data") || !row["Data"].is_array())
            return fail("row " + std::to_string(index) + " has no array \"Data\"");
        DataRow cells;
        for (const auto& cell : row["Data"]) {
            if (!cell.is_string())
                return fail("row " + std::to_string(index) + " holds a cell that is not a text");
            cells.push_back(cell.get<std::string>());
        }
        if (cells.empty()) return fail("row " + std::to_string(index) + " has no cells");
        std::string key = cells[0];
        table[key] = std::move(cells);  // a repeated key: the later row wins
        ++index;
    }
    return table;
}

DataRow& GameDataManager::GetData(DataFile file, const std::string& key) {
    auto table = m_Dataes.find(file);
    if (table != m_Dataes.end()) {
        auto row = table->second.find(key);
        if (row != table->second.end()) return row->second;
    }
    static DataRow missing;
    missing.clear();
    return missing;
}

// --- saved settings files ---

SerializationDictionary::SerializationDictionary(const SerializeData& target) {
    for (const auto& [key, value] : target) {
        keys.push_back(key);
        values.push_back(value);
    }
}

SerializeData SerializationDictionary::ToDictionary() const {
    SerializeData target;
    size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) target[keys[i]] = values[i];
    return target;
}

std::string SerializationDictionary::ToJson() const {
    // Written by hand so that "keys" comes first whatever the JSON library's member order; a
    // text that is not UTF-8 is mended rather than failing the whole save.
    auto dump = [](const std::vector<std::string>& list) {
        return nlohmann::json(list).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    return "{\"keys\":" + dump(keys) + ",\"values\":" + dump(values) + "}";
}

std::optional<SerializationDictionary> SerializationDictionary::FromJson(std::string_view json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto k = doc.find("keys");
    auto v = doc.find("values");
    if (k == doc.end() || v == doc.end() || !k->is_array() || !v->is_array()) return std::nullopt;
    SerializationDictionary out;
    for (auto [list, into] : {std::pair{&*k, &out.keys}, std::pair{&*v, &out.values}}) {
        for (const auto& item : *list) {
            if (!item.is_string()) return std::nullopt;
            into->push_back(item.get<std::string>());
        }
    }
    return out;
}

void GameDataManager::InitSerializeData(const std::string& fileName) {
    if (m_SerializeDataes.contains(fileName)) return;
    FileManager::ReadResult read = FileManager::TryReadFile(fileName);
    std::optional<SerializeData> data;
    if (read.status == FileManager::ReadStatus::Missing) {
        data = SerializeData();
    } else if (read.status == FileManager::ReadStatus::Failed) {
        Log::Error("FileManager: cannot read " + fileName + ": " + read.error);
    } else if (read.text.empty()) {
        data = SerializeData();  // an empty file
    } else if (auto dict = SerializationDictionary::FromJson(read.text)) {
        data = dict->ToDictionary();
        if (dict->keys.size() != dict->values.size()) {
            // The pairs that are there are used; the whole file is kept, as the next save
            // would drop the keys without a value (or the values without a key).
            Log::Error("GameDataManager: " + fileName + " holds " +
                       std::to_string(dict->keys.size()) + " keys and " +
                       std::to_string(dict->values.size()) + " values");
            FileManager::KeepAside(fileName);
        }
    } else {
        Log::Error("GameDataManager: " + fileName + " does not hold saved settings");
    }
    if (!data) {
        // Whatever it holds is kept for a person to look at; play starts from nothing.
        FileManager::KeepAside(fileName);
        data = SerializeData();
    }
    m_SerializeDataes[fileName] = std::move(*data);
}

std::string GameDataManager::GetSerializeData(const std::string& fileName, const std::string& key,
                                              const std::string& defaultValue) {
    auto file = m_SerializeDataes.find(fileName);
    if (file == m_SerializeDataes.end()) return defaultValue;
    auto it = file->second.find(key);
    return it == file->second.end() ? defaultValue : it->second;
}

void GameDataManager::SetSerializeData(const std::string& fileName, const std::string& key,
                                       const std::string& value) {
    auto file = m_SerializeDataes.find(fileName);
    if (file == m_SerializeDataes.end()) return;
    file->second[key] = value;
    Save(fileName);
}

void GameDataManager::RemoveSerializeData(const std::string& fileName, const std::string& key) {
    auto file = m_SerializeDataes.find(fileName);
    if (file == m_SerializeDataes.end()) return;
    file->second.erase(key);
    Save(fileName);
}

void GameDataManager::Save(const std::string& fileName) {
    // A failed write is logged by FileManager; the value stays changed in memory.
    FileManager::WriteFile(fileName, SerializationDictionary(m_SerializeDataes[fileName]).ToJson());
}

void GameDataManager::Reset() {
    m_Dataes.clear();
    m_SerializeDataes.clear();
    m_TableSource = nullptr;
}

}  // namespace tessaly
