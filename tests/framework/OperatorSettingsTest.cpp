/*
 * Checks where OperatorSettings takes its values from, which source wins and what it tells the
 * log. Each test prepares environment variables or a settings.json in a temporary data folder,
 * calls Reload, and then reads the values through Get or the AppConst functions. A bad file must
 * leave its settings empty and log an error without showing any value. A separate test at the end
 * checks the fixed level tables of AppConst.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "framework/AppConst.h"
#include "framework/OperatorSettings.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

// A recognisable value that the tests store as a setting and then search for in every log line.
const char* kSecret = "0123456789abcdef01234567";

class OperatorSettingsTest : public ::testing::Test {
protected:
    // Variables set on the machine that runs the tests would otherwise win over the files written
    // here.
    void SetUp() override { Clean(); }
    void TearDown() override {
        Clean();
        // Reload has to follow Clean, or it would take in the test's variables again and pass them
        // on to later tests.
        OperatorSettings::Reload();
    }
    // A setting may be given under two spellings, so both are removed: TESSALY_AdMobID and
    // TESSALY_ADMOBID, for example.
    static void Clean() {
        for (const auto& k : OperatorSettings::Keys()) {
            std::string name = std::string("TESSALY_") + k.name;
            ::unsetenv(name.c_str());
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ::unsetenv(name.c_str());
        }
    }
    TempDataFolder folder;
    LogCapture log;
};

TEST_F(OperatorSettingsTest, NothingConfiguredMeansEveryServiceIsOff) {
    OperatorSettings::Reload();
    for (const auto& k : OperatorSettings::Keys()) EXPECT_EQ(OperatorSettings::Get(k.name), "");
    EXPECT_EQ(AppConst::LikeUrl(), "");
    EXPECT_TRUE(OperatorSettings::SetKeys().empty());
    EXPECT_EQ(OperatorSettings::Summary(), "none");
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

TEST_F(OperatorSettingsTest, TheEnvironmentWinsOverTheSettingsFile) {
    folder.WriteBytes("settings.json", std::string(R"({"GAID":")") + kSecret +
                                           R"(","AdMobID":"file-app","LikeUrl":"https://s/a/1.htm",
                                              "TimeServiceHost":"time.example"})");
    ::setenv("TESSALY_ADMOBID", "env-app", 1);
    ::setenv("TESSALY_TimeServiceHost", "", 1);  // present but empty: switched off
    // Reload comes after both sources are ready. AdMobID then changes from "file-app" to
    // "env-app", and the empty variable beats "time.example", so that service has no host.
    OperatorSettings::Reload();
    EXPECT_EQ(AppConst::GAID(), kSecret);
    EXPECT_EQ(AppConst::AdMobID(), "env-app");
    EXPECT_EQ(AppConst::LikeUrl(), "https://s/a/1.htm");
    EXPECT_EQ(AppConst::TimeServiceHost(), "");
    // The order is not that of the file, which starts with GAID. TimeServiceHost is left out
    // because its value ended up empty.
    EXPECT_EQ(OperatorSettings::SetKeys(),
              (std::vector<std::string>{"LikeUrl", "GAID", "AdMobID"}));
    // The summary gives names only and marks the secret ones, so it can be logged.
    EXPECT_EQ(OperatorSettings::Summary(), "LikeUrl, GAID (secret), AdMobID");
}

TEST_F(OperatorSettingsTest, SecretsNeverReachTheLog) {
    EXPECT_TRUE(OperatorSettings::IsSecret("GAID"));
    EXPECT_TRUE(OperatorSettings::IsSecret("BaiDuTTSSecretKey"));
    EXPECT_TRUE(OperatorSettings::IsSecret("BaiDuTTSAppKey"));
    EXPECT_FALSE(OperatorSettings::IsSecret("AdMobID"));

    // In the third text the value sits under an unknown name, so hiding only the values of known
    // secrets would not be enough.
    const std::string broken[] = {
        std::string(R"({"GAID":")") + kSecret,                        // not JSON
        std::string(R"({"GAID":[")") + kSecret + R"("]})",            // not a text
        std::string(R"({"Mystery":")") + kSecret + R"(","GAID":1})",  // unknown setting
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        log.Clear();
        folder.WriteBytes("settings.json", text);
        OperatorSettings::Reload();
        EXPECT_EQ(AppConst::GAID(), "");
        // Something must have been logged, or the search below would pass on an empty list.
        EXPECT_GT(log.Entries().size(), 0u);
        for (const LogEntry& e : log.Entries())
            EXPECT_EQ(e.text.find(kSecret), std::string::npos) << e.text;
    }
}

TEST_F(OperatorSettingsTest, AFolderOrAPipeInPlaceOfTheFileCountsAsNoSettings) {
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
        // The second round must first clear away the folder that the first one made, or mkfifo
        // would fail.
        std::filesystem::remove_all(folder / "settings.json");
        if (pipe)
            ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0600), 0);
        else
            std::filesystem::create_directory(folder / "settings.json");
        log.Clear();
        // Nobody writes to the pipe, and a plain open for reading waits for a writer, so it
        // matters that this call returns at all.
        OperatorSettings::Reload();  // blocked forever on the pipe
        EXPECT_TRUE(OperatorSettings::SetKeys().empty());
        EXPECT_TRUE(log.Has(LogKind::Error, "cannot read"));
    }
}

TEST(AppConstTest, TheLevelGroupsHoldEveryRegularLevelOnce) {
    std::set<std::string> seen;
    // Inserting a level that is already in the set reports false, which catches one listed twice.
    for (const auto& group : AppConst::KeyLevelBelong)
        for (const char* level : group) EXPECT_TRUE(seen.insert(level).second) << level;
    ASSERT_EQ(seen.size(), 40u);
    // With exactly 40 different names, finding L0 to L39 leaves no room for another, so the hidden
    // levels L40 and L41 are in no group.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(seen.contains("L" + std::to_string(i))) << i;
    EXPECT_STREQ(AppConst::KeyLevelBelong[0][0], "L1");  // the puzzle levels
    EXPECT_STREQ(AppConst::KeyHideLevel[0], "L41");
    EXPECT_STREQ(AppConst::KeyHideLevel[2], "L40");
    EXPECT_STREQ(AppConst::AdMobInterID, "");
    EXPECT_STREQ(AppConst::ByteDanceInterID, "");
}

}  // namespace
}  // namespace tessaly
