/*
 * Finds, edits, erases and adds rows by key directly in the Choice table that GameDataManager
 * holds, with no copy in between.
 */
#include "levelengine/ChoiceRows.h"

namespace tessaly::ChoiceRows {

namespace {

DataTable& Rows() {
    return GameDataManager::m_Dataes[DataFile::Choice];
}

}  // namespace

std::string HintMark(const std::string& key) {
    auto it = Rows().find(key);
    // A row that holds nothing but its key also reads as having no mark.
    return it != Rows().end() && it->second.size() > 1 ? it->second[1] : std::string();
}

bool SetHintMark(const std::string& key, const std::string& mark) {
    auto it = Rows().find(key);
    if (it == Rows().end()) return false;
    DataRow& row = it->second;
    // A row of one cell is widened first, so that cell 1 exists when it is written.
    if (row.size() < 2) row.resize(2);
    row[1] = mark;
    return true;
}

bool Remove(const std::string& key) {
    return Rows().erase(key) > 0;
}

bool AddIfAbsent(const std::string& key, const std::string& mark, const std::string& gotoLine,
                 const std::string& operation) {
    return Rows().emplace(key, DataRow{key, mark, gotoLine, operation}).second;
}

}  // namespace tessaly::ChoiceRows
