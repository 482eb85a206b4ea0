/*
 * Checks how LanguageManager picks a column of the language table, looks texts up in it and moves
 * on to the next one. The fixture feeds GameDataManager a small table from memory and counts how
 * often it is read, while the chosen language is kept in the saved game file of a temporary
 * folder. The manager is reached through one shared instance, so each test sets its column with
 * Init or InitLanguage before it looks anything up.
 */
#include <gtest/gtest.h>

#include "framework/AppConst.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader captures the fixture to count its reads. A row's first cell is its text id
        // and the cells after it are the languages, so column 2 of row 206 is "Kein Netz". In this
        // raw string the JSON holds two backslashes and an n, which decode to one backslash and an
        // n, the typed line break the texts must turn into a real one.
        GameDataManager::LoadTablesFrom([this](const std::string& name) -> std::string {
            if (name != "GameData_Language") return "";
            ++languageReads;
            return R"({"Datas":[
                {"Data":["206","No network","Kein Netz","Pas de réseau","4","5","6","7"]},
                {"Data":["L3Icon","Icon1","Icon2","Icon3","Icon4","Icon5","Icon6","Icon7"]},
                {"Data":["Short","One"]},
                {"Data":["204","Empty!\\nWatch a video?","Leer!\\nVideo?"]}]})";
        });
        // Without this load the tests could not save a language, since values set in an unloaded
        // file are dropped.
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
        log.Clear();  // the other four tables are missing on purpose
    }
    LanguageManager& Language() { return *LanguageManager::Instance(); }

    TempDataFolder folder;
    LogCapture log;
    int languageReads = 0;  // how often the texts' asset was read
};

TEST_F(LanguageManagerTest, TheColumnComesFromTheSavedLanguage) {
    // The entry with nothing saved must come first, because later rounds leave their value in the
    // store. A missing value means column 1, while "x" is no number and falls to 0, the column of
    // text ids.
    const std::pair<const char*, int> cases[] = {{nullptr, 1}, {"3", 3}, {"x", 0}, {"7", 7}};
    for (const auto& [saved, column] : cases) {
        SCOPED_TRACE(saved ? saved : "nothing saved");
        if (saved)
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLanguage,
                                              saved);
        Language().Init();
        EXPECT_EQ(Language().m_LanguageNow, column);
    }
    // InitLanguage takes the column it is given, although "7" is still saved from the last round.
    Language().InitLanguage(3);
    EXPECT_EQ(Language().GetLanguage("206"), "Pas de réseau");
    Language().InitLanguage(0);  // the text-id column itself
    EXPECT_EQ(Language().GetLanguage("L3Icon"), "L3Icon");
}

// Start-up reads the texts' asset once, for the tables; a change of column reads it afresh, so
// what a level did to the shared tables never reaches the texts.
TEST_F(LanguageManagerTest, StartUpReadsTheTextsOnceAndAChangeOfColumnReadsThemAfresh) {
    // This one read happened in SetUp, when the tables were loaded; Init adds none.
    EXPECT_EQ(languageReads, 1);
    Language().Init();
    EXPECT_EQ(languageReads, 1);
    EXPECT_EQ(Language().GetLanguage("206"), "No network");
    EXPECT_EQ(Language().GetLanguage("204"), "Empty!\nWatch a video?");

    // GetData gives access to the shared row itself. The edit hits cell 2, the very column that
    // ChangeLanguage moves to from 1, so a manager that used the shared table would show
    // "changed".
    GameDataManager::GetData(DataFile::Language, "206")[2] = "changed";
    Language().ChangeLanguage();
    EXPECT_EQ(languageReads, 2);
    EXPECT_EQ(Language().GetLanguage("206"), "Kein Netz");
    EXPECT_EQ(GameDataManager::GetData(DataFile::Language, "206")[2], "changed");
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

TEST_F(LanguageManagerTest, LooksUpByTextIdOrByLanguageId) {
    Language().InitLanguage(2);
    // The named id stands for the row "206", so both ways of asking must agree.
    EXPECT_EQ(Language().GetLanguage(LanguageID::TxtLackNet), "Kein Netz");
    EXPECT_EQ(Language().GetLanguage(LanguageID::TxtLackNet), Language().GetLanguage("206"));
    EXPECT_TRUE(Language().ContainsKey("L3Icon"));
    // A row without the column's cell gives the empty text, and no error.
    EXPECT_EQ(Language().GetLanguage("Short"), "");
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

// Whoever shows a text (a dialog, a chat line, a label) gets its typed line breaks as breaks.
TEST_F(LanguageManagerTest, ABackslashAndNInATextIsALineBreak) {
    for (int column : {1, 2}) {
        Language().InitLanguage(column);
        std::string text = Language().GetLanguage(LanguageID::TxtWatchAD);
        // The first search is for the two characters backslash and n, the second for a real line
        // break.
        EXPECT_EQ(text.find("\\n"), std::string::npos) << text;
        EXPECT_NE(text.find('\n'), std::string::npos) << text;
    }
    EXPECT_EQ(Language().GetLanguage("204"), "Leer!\nVideo?");
}

TEST_F(LanguageManagerTest, AMissingIdLogsAndGivesTheEmptyText) {
    Language().InitLanguage(1);
    EXPECT_EQ(Language().GetLanguage("999"), "");
    EXPECT_EQ(Language().GetLanguage(LanguageID::GameGuide), "");
    // Each of the two failed lookups logs one error. The second shows that a named id is reported
    // by its number, here 310.
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, LogKind::Error);
    EXPECT_EQ(entries[0].text, "ID = 999 Language Not Found");
    EXPECT_EQ(entries[1].text, "ID = 310 Language Not Found");
    EXPECT_FALSE(Language().ContainsKey("999"));
}

TEST_F(LanguageManagerTest, ChangeLanguageMovesToTheNextColumnAndSavesIt) {
    Language().InitLanguage(6);
    Language().ChangeLanguage();
    EXPECT_EQ(Language().m_LanguageNow, 7);
    EXPECT_EQ(Language().GetLanguage("L3Icon"), "Icon7");
    // From the last column, 7, the next is 1 and not 0, since column 0 holds ids and no language.
    Language().ChangeLanguage();
    EXPECT_EQ(Language().m_LanguageNow, 1);
    EXPECT_EQ(Language().GetLanguage("L3Icon"), "Icon1");
    EXPECT_EQ(GameDataManager::GetSerializeData(AppConst::GameGlobalFile, "Language", ""), "1");
}

}  // namespace
}  // namespace tessaly
