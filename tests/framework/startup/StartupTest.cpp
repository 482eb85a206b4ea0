/*
 * Boots the whole game without a display and checks what the player would see and what reaches the
 * disk. A test first puts saved values, network state or asset path in place, since start-up reads
 * them, then boots and looks at the managers, windows and saved file. Much of that state is static
 * and outlives the World, so tests that boot twice or change the time service reset the managers
 * themselves. One test builds its World by hand to watch start-up before it has finished.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/GameEntry.h"
#include "app/ScriptRunner.h"
#include "app/WorldScriptHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"
#include "framework/LanguageManager.h"
#include "framework/OperatorSettings.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"
#include "services/TimeManager.h"
#include "tests/services/LoopbackServer.h"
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
    // Must exist before Boot, so that errors logged during start-up are counted below.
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
    // Comparing with a one-element list also proves that nothing else sounds on the music's
    // channel.
    EXPECT_EQ(m_Audio->Audible(music->Channel()), std::vector<std::string>{"bgm_main"});
    EXPECT_TRUE(music->Loop());

    EXPECT_TRUE(ScriptRunner::HasCommand("expect-saved"));
    EXPECT_TRUE(ScriptRunner::HasCommand("set-saved"));
    // The World is still alive here, so the full battery was saved during start-up and not on the
    // way out.
    EXPECT_EQ(BatteryOnDisk(), "100");
}

// A window's start-up runs frames while the packs load; a script waits for the first screen.
TEST_F(StartupTest, WaitStartedRunsFramesUntilTheFirstScreenIsOpen) {
    m_World = std::make_unique<World>();
    UiSystem::Install(*m_World);
    GameEntry(*m_World);
    // GameEntry alone must not finish start-up; otherwise the script command below would have
    // nothing to wait for and the test would prove nothing.
    ASSERT_FALSE(GameManager::Instance() && GameManager::Instance()->Started());
    WorldScriptHost host(*m_World);
    const ScriptResult r = ScriptRunner::Run("wait-started", host);
    EXPECT_EQ(r.code, ScriptResult::Code::Next) << r.message;
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->Started());
    // The command refuses an argument, even though the game has already started.
    EXPECT_EQ(ScriptRunner::Run("wait-started now", host).code, ScriptResult::Code::Error);
}

TEST_F(StartupTest, AnEmptySavedBatteryBecomesFullAndZeroStaysZero) {
    // Empty and "0" must not be confused: reading both as the number 0 would give a player with a
    // drained battery a full one, or leave an empty save at 0%.
    const std::pair<const char*, const char*> cases[] = {{"", "100"}, {"0", "0"}, {"35", "35"}};
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(std::string("saved \"") + saved + "\"");
        SaveBattery(saved);
        Boot();
        ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->Started());
        auto* game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->m_BatteryText->GetText(), std::string(expected) + "%");
        // The World ends before the file is read, so a value changed by its shutdown would be
        // caught too. The reset then keeps this round's static data out of the next case.
        m_World.reset();
        EXPECT_EQ(BatteryOnDisk(), expected);
        GameDataManager::Reset();
    }
}

// Without a network the time is asked of the player; the real dialog's OK asks again, and the
// answer fixes the time, which shows the battery and starts its refill.
TEST_F(StartupTest, NoNetworkTimeAsksAndTheDialogsOkFetchesItAndStartsTheRefill) {
    constexpr int64_t kStamp = 1'760'000'000'000;
    testing::LoopbackServer server(
        testing::LoopbackServer::Answer(200, R"({"data":{"t":)" + std::to_string(kStamp) + "}}"));
    ::setenv("TESSALY_TimeServiceHost", server.Host().c_str(), 1);
    // The settings are read again now that the variable names the loopback server, and TimeManager
    // drops any time an earlier test fixed. Both come before Boot, which asks for the time.
    OperatorSettings::Reload();
    TimeManager::Reset();
    SaveBattery("50");
    // Off before Boot, so the first ask fails without sending a request; the empty request list
    // below confirms it.
    Platform::SetNetworkReachable(false);
    Boot();
    ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->Started());
    auto* dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
    ASSERT_TRUE(dialog && dialog->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(dialog->m_CWContent->GetText(),
              LanguageManager::Instance()->GetLanguage(LanguageID::TxtLackNetTime));
    EXPECT_FALSE(TimeManager::Instance()->m_Inited);
    EXPECT_TRUE(server.Requests().empty());

    Platform::SetNetworkReachable(true);
    for (int i = 0; i < 15; ++i) m_World->Step(kFrame);  // the dialog pops open on real time
    GameObject* yes = dialog->GetGameObject()->Find("Root/Buttons/Yes");
    ASSERT_NE(yes, nullptr);
    const Vector2 at = RectTransformUtility::ScreenCenterOf(yes->Transform());
    // Press and release are fed in separate frames so that the UI sees a full click. The release
    // is handled by the first step of the loop below.
    Input::FeedPointer(at, true);
    m_World->Step(kFrame);
    Input::FeedPointer(at, false);
    // The answer arrives over a real socket, so frames alone may run too fast for it. 3000 rounds
    // of at least 200 microseconds allow 0.6 seconds or more, and the loop stops as soon as the
    // time is fixed.
    for (int i = 0; i < 3000 && !TimeManager::Instance()->m_Inited; ++i) {
        m_World->Step(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::unsetenv("TESSALY_TimeServiceHost");
    // Read again after the variable is gone, so later tests do not ask this server.
    OperatorSettings::Reload();
    ASSERT_TRUE(TimeManager::Instance()->m_Inited);
    EXPECT_EQ(server.Requests().size(), 1u) << "OK asked once more";
    EXPECT_FALSE(dialog->GetGameObject()->ActiveInHierarchy());

    // LoadFinish gave the level-select screen 0 points: it saved and showed the battery and
    // started the refill clock at the network time.
    auto* game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
    EXPECT_EQ(game->m_BatteryText->GetText(), "50%");
    const std::string last =
        GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLastTime, "");
    // Stops here when nothing was saved, as std::stod throws on an empty text.
    ASSERT_FALSE(last.empty());
    // The clock may move on between the answer and the save, so 1760000000900 passes while
    // 1760000001100 does not.
    EXPECT_NEAR(std::stod(last), static_cast<double>(kStamp), 1000);
    TimeManager::Reset();
}

TEST_F(StartupTest, AMissingPackIsShownOnScreenInsteadOfStarting) {
    std::filesystem::path empty = m_Folder.Path() / "no-assets";
    std::filesystem::create_directories(empty);
    // The folder exists but holds no manifest and no packs, so every load fails. It has to be set
    // before Boot.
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
    // The message is up although no UIRoot was made, so the error screen must not come to depend
    // on one.
    EXPECT_EQ(UIRoot::Instance(), nullptr);
}

}  // namespace
}  // namespace tessaly
