/*
 * Checks that MyUtility passes vibration and sharing on to whatever PhoneUtility is installed. A
 * recording fake stands in for the phone in the first tests; the last removes it and watches the
 * desktop version through the log and a folder opener. Vibration also depends on a saved setting,
 * so the game file is loaded before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/AppConst.h"
#include "framework/GameDataManager.h"
#include "framework/MyUtility.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

// Records what the game asked of the phone.
class FakePhoneUtility final : public PhoneUtility {
public:
    void Shake() override { ++shakes; }
    void Share(const std::string& title, const std::string& text,
               const std::string& picturePath) override {
        shares.push_back({title, text, picturePath});
    }
    int shakes = 0;
    std::vector<std::vector<std::string>> shares;
};

class MyUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyUtility::SetPhoneUtility(phone);
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
    }
    // Both settings are static and outlive a test. The folder opener must go because the last
    // test's opener refers to a local list that no longer exists.
    void TearDown() override {
        MyUtility::SetPhoneUtility(nullptr);
        DesktopPhoneUtility::SetFolderOpener(nullptr);
    }
    TempDataFolder folder;
    std::shared_ptr<FakePhoneUtility> phone = std::make_shared<FakePhoneUtility>();
};

TEST_F(MyUtilityTest, ShakeVibratesOnlyWhileTheSettingIsOn) {
    // Nothing saved counts as on, but a saved empty text counts as off. The unsaved case has to
    // run first, before the others write to the store.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 1}, {"True", 1}, {"False", 0}, {" true ", 1}, {"", 0},
    };
    for (const auto& [saved, shakes] : cases) {
        SCOPED_TRACE(saved ? saved : "nothing saved");
        phone->shakes = 0;
        if (saved) GameDataManager::SetSerializeData(AppConst::GameGlobalFile, "Shake", saved);
        MyUtility::Shake();
        EXPECT_EQ(phone->shakes, shakes);
    }
}

TEST_F(MyUtilityTest, ShareHandsOverTheScreenshotOfTheDataFolder) {
    MyUtility::Share();
    ASSERT_EQ(phone->shares.size(), 1u);
    // Title and text are empty; only the picture's path is filled in.
    EXPECT_EQ(phone->shares[0],
              (std::vector<std::string>{"", "", folder.Path().string() + "/ScreenShot.jpg"}));
}

TEST_F(MyUtilityTest, TheDesktopStandInLogsAndOpensTheScreenshotFolder) {
    // With no phone installed, MyUtility falls back to the desktop version.
    MyUtility::SetPhoneUtility(nullptr);
    LogCapture log;
    MyUtility::Shake();
    MyUtility::Share();  // no folder opener yet: a log line only
    std::vector<std::filesystem::path> opened;
    DesktopPhoneUtility::SetFolderOpener(
        [&](const std::filesystem::path& f) { opened.push_back(f); });
    MyUtility::Share();
    EXPECT_TRUE(log.Has(LogKind::Info, "Vibrate"));
    EXPECT_TRUE(log.Has(LogKind::Info, "Share " + MyUtility::ScreenShotPath()));
    // Exactly one entry: the first Share had no opener, and the second opened the folder and not
    // the picture.
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{folder.Path()}));
}

}  // namespace
}  // namespace tessaly
