#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameEntry.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "screens/Window_Game.h"
#include "tests/support/GameBootFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

// The real start-up on the built packs, headless, into an empty data folder.
class StartupTest : public testing::GameBootFixture {
protected:
    void SaveBattery(const std::string& value) {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyBattery, value);
    }
    void Boot() { BootGame(); }
    std::string BatteryOnDisk() {
        return SavedOnDisk(AppConst::GameGlobalFile, AppConst::KeyBattery, "(absent)");
    }
};

TEST_F(StartupTest, TheLevelSelectScreenComesFirstWithTheMusicAndAFullBattery) {
    testing::LogCapture log;
    Boot();
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_TRUE(GameManager::Instance()->Started());
    EXPECT_EQ(log.Count(LogKind::Error), 0u);

    WindowManager* windows = WindowManager::Instance();
    auto* game = windows->GetWindow<Window_Game>(WindowName::Window_Game);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(windows->m_WindowDic.size(), 1u);
    EXPECT_TRUE(game->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(UIRoot::Instance(), nullptr);
    EXPECT_EQ(game->GetGameObject()->Parent(),
              UIRoot::Instance()->m_WindowPanels[0]->GetGameObject());
    ASSERT_TRUE(game->m_BatteryText);
    EXPECT_EQ(game->m_BatteryText->GetText(), "100%");
    EXPECT_EQ(game->m_LevelMax, 39);

    AudioSource* music = SoundManager::Instance()->BGMSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(m_Audio->Audible(music->Channel()), std::vector<std::string>{"bgm_main"});
    EXPECT_TRUE(music->Loop());

    EXPECT_TRUE(ScriptRunner::HasCommand("expect-saved"));
    EXPECT_TRUE(ScriptRunner::HasCommand("set-saved"));
    EXPECT_EQ(BatteryOnDisk(), "100");
}

TEST_F(StartupTest, AnEmptySavedBatteryBecomesFullAndZeroStaysZero) {
    const std::pair<const char*, const char*> cases[] = {{"", "100"}, {"0", "0"}, {"35", "35"}};
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(std::string("saved \"") + saved + "\"");
        SaveBattery(saved);
        Boot();
        ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->Started());
        auto* game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->m_BatteryText->GetText(), std::string(expected) + "%");
        m_World.reset();
        EXPECT_EQ(BatteryOnDisk(), expected);
        GameDataManager::Reset();
    }
}

TEST_F(StartupTest, AMissingPackIsShownOnScreenInsteadOfStarting) {
    std::filesystem::path empty = m_Folder.Path() / "no-assets";
    std::filesystem::create_directories(empty);
    Platform::SetAssetPath(empty.string());
    testing::LogCapture log;
    Boot();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_FALSE(GameManager::Instance()->Started());
    GameObject* screen = GameManager::Instance()->ErrorScreen();
    ASSERT_NE(screen, nullptr);
    Text* message = screen->GetComponentInChildren<Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetText().find("gamedatas.vorpak"), std::string::npos);
    EXPECT_TRUE(log.Has(LogKind::Error, "gamedatas.vorpak"));
    EXPECT_EQ(UIRoot::Instance(), nullptr);
}

}  // namespace
}  // namespace tessaly
