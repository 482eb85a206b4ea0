/*
 * Runs the start-up sequence once from pack to text and checks each stage's result. The order
 * matters: the saved file is written first, the pack is loaded and its requests finished, then the
 * tables and saved values are read, and last the language manager picks its column. One log
 * capture spans the reading stages, so an error in any of them fails the test.
 */
#include <gtest/gtest.h>

#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/PackWriter.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/framework/packs/PackFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

// The start-up road: tables from the real gamedatas pack, then the saved files, then texts.
class StartupDataTest : public testing::PackFixture {
protected:
    // Each table gets a single row, whose first cell is the key the test looks it up by.
    void SetUp() override {
        PackFixture::SetUp();
        WriteManifest();
        PackWriter data("gamedatas");
        data.AddText("GameData_Items", "text", R"({"Datas":[{"Data":["Key","key","0"]}]})");
        data.AddText("GameData_Chat", "text", R"({"Datas":[{"Data":["L0W1001","0","L0W1001"]}]})");
        data.AddText("GameData_Choice", "text", R"({"Datas":[{"Data":["L0C10","1002",""]}]})");
        data.AddText("GameData_Language", "text",
                     R"({"Datas":[{"Data":["101","OK","Gut","Bien","4","5","6","7"]}]})");
        data.AddText("GameData_LevelInfo", "text", R"({"Datas":[{"Data":["0","Level0","1"]}]})");
        WritePack(data, PackPath(AssetBundleNames::gamedatas));
    }
    // Built with the fixture object, so the private folder is already in place when SetUp and the
    // test body run.
    TempDataFolder folder;
};

TEST_F(StartupDataTest, InitReadsTheTablesOfThePackAndBothSavedFiles) {
    // Keys and values are parallel arrays: "Language" pairs with "2". The text must go through
    // Encode, the form in which the store expects its file.
    folder.WriteBytes(AppConst::GameGlobalFile,
                      FileManager::Encode(R"({"keys":["Language"],"values":["2"]})"));
    AssetBundleManager* packs = AssetBundleManager::Instance();
    packs->Init();
    packs->LoadAssetBundleAsync(AssetBundleNames::gamedatas);
    FinishRequests(*packs);

    LogCapture log;
    GameDataManager::Init();
    EXPECT_EQ(GameDataManager::GetData(DataFile::Items, "Key")[1], "key");
    EXPECT_EQ(GameDataManager::GetData(DataFile::Chat, "L0W1001").size(), 3u);
    EXPECT_EQ(GameDataManager::GetData(DataFile::Choice, "L0C10")[1], "1002");
    EXPECT_EQ(GameDataManager::GetData(DataFile::LevelInfo, "0")[1], "Level0");
    EXPECT_TRUE(GameDataManager::m_SerializeDataes.contains(AppConst::GameGlobalFile));
    // Only the global file was written, yet the info file gets an entry too, and its absence logs
    // no error.
    EXPECT_TRUE(GameDataManager::m_SerializeDataes.contains(AppConst::GameInfoFile));

    LanguageManager::Instance()->Init();
    EXPECT_EQ(LanguageManager::Instance()->m_LanguageNow, 2);
    // Language 2 picks cell 2 of the row "101", "OK", "Gut", where cell 0 is the id.
    EXPECT_EQ(LanguageManager::Instance()->GetLanguage(LanguageID::BtnOK), "Gut");
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

}  // namespace
}  // namespace tessaly
