/*
 * Feeds small JSON texts to GameDataManager and checks lookup by key, the sharing of rows, the
 * handling of broken tables and the agreement of its readers. Load replaces the source of the
 * tables with a map held in memory, and the tables it fills are static, so each test loads what it
 * needs before reading. The last test skips loading and calls the parsers directly, comparing
 * their tables and errors for the same text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/GameDataManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

class DataTablesTest : public ::testing::Test {
protected:
    // A name that is not in the map yields an empty text, which the manager reports as a missing
    // table. The map is captured by value, so the loader does not depend on the caller's argument.
    void Load(std::map<std::string, std::string> assets) {
        GameDataManager::LoadTablesFrom([assets](const std::string& name) {
            auto it = assets.find(name);
            return it == assets.end() ? std::string() : it->second;
        });
    }
    TempDataFolder folder;
    LogCapture log;
};

// All five tables are supplied so that no error is logged. A table without rows is valid, and it
// still counts among the five.
TEST_F(DataTablesTest, RowsAreFoundByTheirFirstCell) {
    Load({{"GameData_Chat",
           R"({"Datas":[{"Data":["L0W1000","0","Hello"]},{"Data":["L0W1001","1","Hi"]}]})"},
          {"GameData_Items", R"({"Datas":[]})"},
          {"GameData_Choice", R"({"Datas":[{"Data":["L0C10","Yes","1002",""]}]})"},
          {"GameData_Language", R"({"Datas":[{"Data":["101","OK"]}]})"},
          {"GameData_LevelInfo", R"({"Datas":[{"Data":["0","Level0","1"]}]})"}});
    EXPECT_EQ(GameDataManager::GetData(DataFile::Chat, "L0W1001"), (DataRow{"L0W1001", "1", "Hi"}));
    // The key stays in the row as cell 0, so index 1 is the first value after it.
    EXPECT_EQ(GameDataManager::GetData(DataFile::LevelInfo, "0")[1], "Level0");
    // An unknown key gives an empty row, not an error, so callers have to check before indexing.
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Chat, "L0W9999").empty());
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Items, "Key").empty());
    EXPECT_EQ(GameDataManager::m_Dataes.size(), 5u);
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

TEST_F(DataTablesTest, ChangesToTheSharedRowsAreSeenByEveryLaterReader) {
    Load({{"GameData_Choice", R"({"Datas":[{"Data":["L6C10","Ask","1002",""]}]})"}});
    // GetData hands out the stored row itself, so this write changes the table for later readers.
    GameDataManager::GetData(DataFile::Choice, "L6C10")[3] = "Cut";
    EXPECT_EQ(GameDataManager::GetData(DataFile::Choice, "L6C10")[3], "Cut");

    DataTable& choices = GameDataManager::m_Dataes[DataFile::Choice];
    // A row added directly bypasses the loader, so the map key and the first cell have to be kept
    // equal by hand.
    choices["L6C11"] = {"L6C11", "Leave", "1010", ""};
    EXPECT_EQ(GameDataManager::GetData(DataFile::Choice, "L6C11")[1], "Leave");
    choices.erase("L6C10");
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Choice, "L6C10").empty());

    // The empty row of a miss is nobody's: writing to it does not create a row.
    GameDataManager::GetData(DataFile::Choice, "L6C99").push_back("stray");
    // The row handed out for a miss must come back empty each time, or the text pushed above would
    // appear under every unknown key.
    EXPECT_TRUE(GameDataManager::GetData(DataFile::Choice, "L6C99").empty());
    EXPECT_FALSE(choices.contains("L6C99"));
}

// One bad row or cell rejects the whole table: ["a",1] does not leave a row holding just "a". A
// broken table and an absent one are logged with different messages.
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
        // Without this, messages from the previous case would satisfy the checks below.
        log.Clear();
        Load({{"GameData_Chat", text}});
        EXPECT_TRUE(GameDataManager::m_Dataes[DataFile::Chat].empty());
        EXPECT_TRUE(log.Has(LogKind::Error, "GameData_Chat is not a data table"));
        EXPECT_TRUE(log.Has(LogKind::Error, "no data table GameData_Items"));
    }
}

// The quick reader takes the plain container; everything else goes to the general reader, so a
// text reads the same, and fails with the same error, either way.
TEST_F(DataTablesTest, BothReadersAgree) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        // False does not mean the text is invalid, only that the quick reader leaves it to the
        // general one.
        bool plain;  // the quick reader takes it
        bool table;  // it is a table at all
    };
    // The cases run from texts the quick reader takes, through tables only the general reader
    // takes, to texts neither accepts. Texts with a raw NUL need the s suffix, since a plain
    // literal would be cut at the NUL: the one with junk after the object would shrink to
    // {"Datas":[]}, which the quick reader does take.
    const Case cases[] = {
        {"plain", R"({"Datas":[{"Data":["a","b"]},{"Data":["c"]}]})", true, true},
        {"no rows", R"({"Datas":[]})", true, true},
        {"blanks between all tokens",
         " \t\r\n{ \"Datas\" :\n[ { \"Data\" : [ \"a\" , \"b\" ] } ,"
         "\r\n{\"Data\":[\"c\"]}\t] }\n ",
         true, true},
        {"a byte-order mark", "\xEF\xBB\xBF{\"Datas\":[{\"Data\":[\"a\"]}]}", true, true},
        {"every escape", R"({"Datas":[{"Data":["\"\\\/\b\f\n\r\t","x\u0041\u00e9\u20AC\uffff"]}]})",
         true, true},
        {"an escaped NUL", R"({"Datas":[{"Data":["a\u0000b"]}]})", true, true},
        {"a surrogate pair", R"({"Datas":[{"Data":["\uD83D\uDE00\udbff\udfff"]}]})", true, true},
        {"UTF-8 of every length",
         "{\"Datas\":[{\"Data\":[\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"
         "\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]}]}",
         true, true},
        {"a repeated key: the later row", R"({"Datas":[{"Data":["k","1"]},{"Data":["k","2"]}]})",
         true, true},
        {"an escaped member name", R"({"Dat\u0061s":[{"D\u0061ta":["a"]}]})", true, true},
        {"another member", R"({"Version":1,"Datas":[{"Data":["a"]}]})", false, true},
        {"another member in a row", R"({"Datas":[{"Data":["a"],"Note":[1]}]})", false, true},
        {"Datas twice: the later", R"({"Datas":[{"Data":["a"]}],"Datas":[{"Data":["b"]}]})", false,
         true},
        {"NUL then anything after the object", "{\"Datas\":[]}\0junk"s, false, true},
        {"a row without cells", R"({"Datas":[{"Data":[]}]})", false, false},
        {"a cell that is a number", R"({"Datas":[{"Data":["a",1]}]})", false, false},
        {"a cell that is an array", R"({"Datas":[{"Data":[["a"]]}]})", false, false},
        {"Datas not an array", R"({"Datas":{"Data":["a"]}})", false, false},
        {"not an object", R"([{"Data":["a"]}])", false, false},
        {"a lone high surrogate", R"({"Datas":[{"Data":["\uD83D"]}]})", false, false},
        {"a high surrogate and no low one", R"({"Datas":[{"Data":["\uD83D\u0041"]}]})", false,
         false},
        {"a lone low surrogate", R"({"Datas":[{"Data":["\uDE00"]}]})", false, false},
        {"a short escape", R"({"Datas":[{"Data":["\u12G4"]}]})", false, false},
        {"an unknown escape", R"({"Datas":[{"Data":["\x41"]}]})", false, false},
        {"a raw tab", "{\"Datas\":[{\"Data\":[\"a\tb\"]}]}", false, false},
        {"a raw NUL", "{\"Datas\":[{\"Data\":[\"a\0b\"]}]}"s, false, false},
        {"a stray continuation byte", "{\"Datas\":[{\"Data\":[\"\x80\"]}]}", false, false},
        {"an overlong form", "{\"Datas\":[{\"Data\":[\"\xC0\xAF\"]}]}", false, false},
        {"an encoded surrogate", "{\"Datas\":[{\"Data\":[\"\xED\xA0\x80\"]}]}", false, false},
        {"past U+10FFFF", "{\"Datas\":[{\"Data\":[\"\xF4\x90\x80\x80\"]}]}", false, false},
        {"a cut sequence", "{\"Datas\":[{\"Data\":[\"\xE2\x82\"]}]}", false, false},
        {"half a byte-order mark", "\xEF\xBB{\"Datas\":[]}", false, false},
        {"something after the object", R"({"Datas":[]} x)", false, false},
        {"cut short", R"({"Datas":[{"Data":["a")", false, false},
        {"a trailing comma", R"({"Datas":[{"Data":["a",]}]})", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string anyError, error;
        std::optional<DataTable> any = GameDataManager::ParseAnyTable(c.text, &anyError);
        std::optional<DataTable> plain = GameDataManager::ParsePlainTable(c.text);
        // ParseTable is the combined entry point, so it has to match the general reader for every
        // text, whichever reader did the work.
        std::optional<DataTable> table = GameDataManager::ParseTable(c.text, &error);
        EXPECT_EQ(plain.has_value(), c.plain);
        EXPECT_EQ(any.has_value(), c.table) << anyError;
        // The contents are compared only when both readers succeeded, as the quick one may decline
        // a valid table.
        if (plain && any) {
            EXPECT_EQ(*plain, *any);
        }
        // Two empty optionals compare equal, so this also covers the texts that both reject.
        EXPECT_EQ(table, any);
        EXPECT_EQ(error, anyError);
    }
    // What the escapes and a repeated key read as.
    auto cells = [](const std::string& text) {
        // This returns the last row of the table, and each text below has a single key. A refused
        // text gives an empty row, so it shows as a mismatch instead of dereferencing an empty
        // optional.
        std::optional<DataTable> table = GameDataManager::ParsePlainTable(text);
        return table && !table->empty() ? table->rbegin()->second : DataRow{};
    };
    EXPECT_EQ(cells(R"({"Datas":[{"Data":["\"\\\/\b\f\n\r\t","\u00e9\uD83D\uDE00"]}]})"),
              (DataRow{"\"\\/\b\f\n\r\t", "\xC3\xA9\xF0\x9F\x98\x80"}));
    // An escaped NUL is an ordinary character of the cell, which keeps all three bytes and does
    // not end at the NUL.
    EXPECT_EQ(cells(R"({"Datas":[{"Data":["a\u0000b"]}]})"), (DataRow{"a\0b"s}));
    // The later row replaces the earlier one whole; cells are not merged or appended.
    EXPECT_EQ(cells(R"({"Datas":[{"Data":["k","1"]},{"Data":["k","2"]}]})"), (DataRow{"k", "2"}));
}

}  // namespace
}  // namespace tessaly
