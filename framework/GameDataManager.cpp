#include "framework/GameDataManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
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
    // Every table the game ships is the plain container; the general reader is there for
    // everything else, and its results and error texts are the reference.
    if (std::optional<DataTable> table = ParsePlainTable(json)) return table;
    return ParseAnyTable(json, error);
}

namespace {

// Reads exactly {"Datas":[{"Data":["text",...]},...]} with JSON's rules for blanks between
// tokens, strings and their escapes, and the same UTF-8 the general reader accepts. Whatever
// else it meets (another member, another kind of value, a row without cells, a fault) makes
// it give up, and the general reader decides.
class PlainTableReader {
    // The bytes a string holds as they stand: ASCII but control characters, '"' and '\\'.
    static constexpr auto kPlainByte = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

public:
    explicit PlainTableReader(std::string_view text)
        : m_At(text.data()), m_End(text.data() + text.size()) {}

    std::optional<DataTable> Read() {
        if (m_End - m_At >= 3 && std::string_view(m_At, 3) == "\xEF\xBB\xBF") m_At += 3;
        if (!Take('{') || !TakeKey("Datas") || !Take('[')) return std::nullopt;
        DataTable table;
        if (!Take(']')) {
            do {
                if (!ReadRow(table)) return std::nullopt;
            } while (Take(','));
            if (!Take(']')) return std::nullopt;
        }
        if (!Take('}')) return std::nullopt;
        SkipBlanks();
        if (m_At != m_End) return std::nullopt;
        return table;
    }

private:
    // {"Data":["text",...]}, added under its cell 0; a repeated key: the later row wins.
    bool ReadRow(DataTable& table) {
        if (!Take('{') || !TakeKey("Data") || !Take('[')) return false;
        m_Cells.clear();
        do {
            SkipBlanks();
            if (m_At == m_End || *m_At != '"') return false;  // also a row without cells
            if (!ReadString(m_Cells.emplace_back())) return false;
        } while (Take(','));
        if (!Take(']') || !Take('}')) return false;
        DataRow row(std::make_move_iterator(m_Cells.begin()),
                    std::make_move_iterator(m_Cells.end()));
        std::string key = row[0];
        table.insert_or_assign(std::move(key), std::move(row));
        return true;
    }

    // "name" then ':'.
    bool TakeKey(std::string_view name) {
        SkipBlanks();
        if (m_At == m_End || *m_At != '"' || !ReadString(m_Key)) return false;
        return m_Key == name && Take(':');
    }

    void SkipBlanks() {
        while (m_At != m_End && (*m_At == ' ' || *m_At == '\n' || *m_At == '\r' || *m_At == '\t'))
            ++m_At;
    }
    // Blanks, then c if it is there, which is taken.
    bool Take(char c) {
        SkipBlanks();
        if (m_At == m_End || *m_At != c) return false;
        ++m_At;
        return true;
    }

    // At the opening quote; out is the string's text.
    bool ReadString(std::string& out) {
        out.clear();
        ++m_At;
        const char* run = m_At;  // bytes taken as they stand, not yet in out
        for (;;) {
            while (m_At != m_End && kPlainByte[static_cast<unsigned char>(*m_At)]) ++m_At;
            if (m_At == m_End) return false;
            auto c = static_cast<unsigned char>(*m_At);
            if (c == '"') {
                out.append(run, m_At);
                ++m_At;
                return true;
            }
            if (c == '\\') {
                out.append(run, m_At);
                if (!ReadEscape(out)) return false;
                run = m_At;
            } else if (c < 0x80) {
                return false;  // a control character must be escaped
            } else if (!SkipUtf8Sequence()) {
                return false;
            }
        }
    }

    // At a backslash.
    bool ReadEscape(std::string& out) {
        ++m_At;
        if (m_At == m_End) return false;
        char c = *m_At++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int code = ReadHex4();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (m_End - m_At < 2 || m_At[0] != '\\' || m_At[1] != 'u') return false;
            m_At += 2;
            int low = ReadHex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<uint32_t>(code));
        return true;
    }

    // Four hex digits as a number; -1 when they are not.
    int ReadHex4() {
        if (m_End - m_At < 4) return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *m_At++;
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return -1;
            code = code * 16 + digit;
        }
        return code;
    }

    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // At a byte of 0x80 or more: one well-formed UTF-8 sequence (no overlong form, no
    // surrogate, nothing past U+10FFFF), which is passed.
    bool SkipUtf8Sequence() {
        auto lead = static_cast<unsigned char>(*m_At);
        // The allowed range of the second byte; every further byte is 0x80 to 0xBF.
        unsigned char low = 0x80, high = 0xBF;
        int length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (m_End - m_At < length) return false;
        for (int i = 1; i < length; ++i) {
            auto c = static_cast<unsigned char>(m_At[i]);
            if (c < low || c > high) return false;
            low = 0x80;
            high = 0xBF;
        }
        m_At += length;
        return true;
    }

    const char* m_At;
    const char* m_End;
    std::vector<std::string> m_Cells;  // the row being read, kept for its room
    std::string m_Key;
};

}  // namespace

std::optional<DataTable> GameDataManager::ParsePlainTable(std::string_view json) {
    return PlainTableReader(json).Read();
}

std::optional<DataTable> GameDataManager::ParseAnyTable(std::string_view json, std::string* error) {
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
    for (auto& row : doc["Datas"]) {
        if (!row.is_object() || !row.contains("Data") || !row["Data"].is_array())
            return fail("row " + std::to_string(index) + " has no array \"Data\"");
        DataRow cells;
        cells.reserve(row["Data"].size());
        for (auto& cell : row["Data"]) {
            if (!cell.is_string())
                return fail("row " + std::to_string(index) + " holds a cell that is not a text");
            cells.push_back(std::move(cell.get_ref<std::string&>()));
        }
        if (cells.empty()) return fail("row " + std::to_string(index) + " has no cells");
        std::string key = cells[0];
        // A repeated key: the later row wins.
        table.insert_or_assign(std::move(key), std::move(cells));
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
