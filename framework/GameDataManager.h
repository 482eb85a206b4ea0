#pragma once
// The game's data: the five read-only data tables from the pack gamedatas, and the two saved
// settings files of key-value texts ("GameGlobal", "GameInfo"), each rewritten whole on every
// change.
//
// Tables are shared and changeable: level scripts change cells of rows, add rows and remove
// them, and every reader sees that until the process ends. References to rows stay valid
// while the row is in its table.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

enum class DataFile { Items = 0, Chat = 1, Choice = 2, Language = 3, LevelInfo = 4 };
inline constexpr int kDataFileCount = 5;
// The member's name: "Items", "Chat", ...
const char* DataFileName(DataFile file);

using DataRow = std::vector<std::string>;  // cell 0 is the row key
using DataTable = std::map<std::string, DataRow>;
using SerializeData = std::map<std::string, std::string>;

// The JSON shape of a saved store: {"keys":[...],"values":[...]}, a key and its value at the same
// place (the order means nothing).
struct SerializationDictionary {
    std::vector<std::string> keys;
    std::vector<std::string> values;

    SerializationDictionary() = default;
    explicit SerializationDictionary(const SerializeData& target);
    // The first n pairs, n the shorter list's length; a key given twice keeps its later value.
    SerializeData ToDictionary() const;
    // Compact: no blank or line break between tokens, "keys" first.
    std::string ToJson() const;
    // nullopt when the text is not that object with two lists of texts.
    static std::optional<SerializationDictionary> FromJson(std::string_view json);
};

class GameDataManager {
public:
    // Every table, by table; a table missing from the pack is empty.
    static std::map<DataFile, DataTable> m_Dataes;
    // Every loaded saved file, by file name.
    static std::map<std::string, SerializeData> m_SerializeDataes;

    // The text of a table's asset by name ("GameData_Chat"); "" when there is none.
    using TableSource = std::function<std::string(const std::string& assetName)>;

    // Start-up: the tables from the pack gamedatas, then "GameGlobal" and "GameInfo".
    static void Init();
    // Reads the five tables from source (and keeps it for ReadTable). Init passes the pack.
    static void LoadTablesFrom(TableSource source);
    // Loads one saved file; nothing when that name is already loaded. A file that exists but
    // cannot be read or is not a saved store is kept aside (FileManager::KeepAside) and the
    // store starts empty.
    static void InitSerializeData(const std::string& fileName);

    // The stored value; defaultValue when the file is not loaded or the key is absent.
    static std::string GetSerializeData(const std::string& fileName, const std::string& key,
                                        const std::string& defaultValue);
    // Sets the key and rewrites the file; nothing when the file is not loaded. The change stays
    // in memory even when the write fails (which is logged).
    static void SetSerializeData(const std::string& fileName, const std::string& key,
                                 const std::string& value);
    // Removes the key and rewrites the file, also when the key was absent; nothing when the file
    // is not loaded.
    static void RemoveSerializeData(const std::string& fileName, const std::string& key);

    // The row itself, changeable in place; an empty row not in any table when missing (changes
    // to that one are not kept).
    static DataRow& GetData(DataFile file, const std::string& key);

    // A table's asset parsed afresh from the source given to LoadTablesFrom; nullopt when there
    // is no such asset or it is not a table (logged).
    static std::optional<DataTable> ReadTable(const std::string& assetName);
    // The table container: {"Datas":[{"Data":[cells...]},...]}; nullopt when it is not one.
    static std::optional<DataTable> ParseTable(std::string_view json, std::string* error = nullptr);
    // The two readers behind ParseTable, which must agree: the quick one reads only the plain
    // container (no other member, every row with cells) and gives nullopt for anything else;
    // the general one reads any JSON text and says what is wrong with it.
    static std::optional<DataTable> ParsePlainTable(std::string_view json);
    static std::optional<DataTable> ParseAnyTable(std::string_view json, std::string* error);

    // Forgets every table, saved store and the table source (tests).
    static void Reset();

private:
    static void Save(const std::string& fileName);
    static TableSource m_TableSource;
};

}  // namespace tessaly
