#include <gtest/gtest.h>

#include <map>

#include "framework/GameDataManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

class DataTablesTest : public ::testing::Test {
protected:
    void Load(std::map<std::string, std::string> assets) {
        GameDataManager::LoadTablesFrom([assets](const std::string& name) {
            auto it = assets.find(name);
            return it == assets.end() ? std::string() : it->second;
        });
    }
    TempDataFolder folder;
    LogCapture log;
};

TEST_F(DataTablesTest, RowsAreFoundByTheirFirstCell) {
    Load({{"GameData_Chat",
           R"({"Datas":[{"Data":["L0W1000","0","Hello"]},{"Data":["L0W1001","1","Hi"]}]})"},
          {"GameData_Items", R"({"Datas":[]})"},
          {"GameData_Choice", R"({"Datas":[{"Data":["L0C10","Yes","1002",""]}]})"},
          {"GameData_Language", R"({"Datas":[{"Data":["101","OK"]}]})"},
          {"GameData_LevelInfo", R"({"Datas":[{"Data":["0","Level0","1"]}]})"}});
    EXPECT_EQ(GameDataManager::GetData(DataFile::Chat, "L0W1001"), (DataRow{"L0W1001", "1", "Hi"}));
    EXPECT_EQ(GameDataManager::GetData(DataFile::LevelInfo, "0")[1], "Level0");
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Chat, "L0W9999").empty());
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Items, "Key").empty());
    EXPECT_EQ(GameDataManager::m_Dataes.size(), 5u);
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

TEST_F(DataTablesTest, ChangesToTheSharedRowsAreSeenByEveryLaterReader) {
    Load({{"GameData_Choice", R"({"Datas":[{"Data":["L6C10","Ask","1002",""]}]})"}});
    GameDataManager::GetData(DataFile::Choice, "L6C10")[3] = "Cut";
    EXPECT_EQ(GameDataManager::GetData(DataFile::Choice, "L6C10")[3], "Cut");

    DataTable& choices = GameDataManager::m_Dataes[DataFile::Choice];
    choices["L6C11"] = {"L6C11", "Leave", "1010", ""};
    EXPECT_EQ(GameDataManager::GetData(DataFile::Choice, "L6C11")[1], "Leave");
    choices.erase("L6C10");
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Choice, "L6C10").empty());

    // The empty row of a miss is nobody's: writing to it does not create a row.
    GameDataManager::GetData(DataFile::Choice, "L6C99").push_back("stray");
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Choice, "L6C99").empty());
    EXPECT_FALSE(choices.contains("L6C99"));
}

TEST_F(DataTablesTest, AMissingOrBrokenTableIsEmptyAndLogged) {
    const std::pair<const char*, const char*> broken[] = {
        {"not JSON", "{"},
        {"no Datas", R"({"Rows":[]})"},
        {"a row without Data", R"({"Datas":[{"Cells":["a"]}]})"},
        {"a cell that is not a text", R"({"Datas":[{"Data":["a",1]}]})"},
        {"a row without cells", R"({"Datas":[{"Data":[]}]})"},
    };
    for (const auto& [what, text] : broken) {
        SCOPED_TRACE(what);
        log.Clear();
        Load({{"GameData_Chat", text}});
        EXPECT_TRUE(GameDataManager::m_Dataes[DataFile::Chat].empty());
        EXPECT_TRUE(log.Has(LogKind::Error, "GameData_Chat is not a data table"));
        EXPECT_TRUE(log.Has(LogKind::Error, "no data table GameData_Items"));
    }
}

}  // namespace
}  // namespace tessaly
