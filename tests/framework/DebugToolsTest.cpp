/*
 * Drives the in-game log console, the frame counter and the script commands that check or set
 * saved values. The fixture's tests log lines or create components, step the world, then read the
 * components' public fields. The script command tests use no world: each takes a fresh temporary
 * data folder and calls SavedScriptCommands and GameDataManager in turn, because both work on the
 * same saved files. There a result of std::nullopt means success and a text says what went wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugWindow.h"
#include "framework/AppConst.h"
#include "framework/FPSCounter.h"
#include "framework/GameDataManager.h"
#include "framework/LogToScreen.h"
#include "framework/SavedScriptCommands.h"
#include "tests/framework/TempDataFolder.h"

namespace tessaly {
namespace {

class DebugToolsTest : public ::testing::Test {
protected:
    World m_World;
    // The returned pointer belongs to the created object, so a test must not use it once that
    // object is destroyed.
    LogToScreen* AddConsole() { return GameObject::Create("Debug")->AddComponent<LogToScreen>(); }
};

TEST_F(DebugToolsTest, AnErrorReopensTheClosedConsoleAndPlainEntriesDoNot) {
    LogToScreen* console = AddConsole();
    console->m_DrawWindow = false;
    Log::Info("plain");
    Log::Warning("careful");
    // The closed state is judged only after a step, so an information line and a warning both had
    // a whole frame in which to open the console.
    m_World.Step(1.0 / 60);
    EXPECT_FALSE(console->m_DrawWindow);
    Log::Error("broken", "Level3");
    m_World.Step(1.0 / 60);
    EXPECT_TRUE(console->m_DrawWindow);
    // The two earlier lines were kept although the console was closed, so the error is the third
    // entry, at index 2.
    ASSERT_EQ(console->logs.size(), 3u);
    EXPECT_EQ(console->logs[2].message, "broken");
    EXPECT_EQ(console->logs[2].stackTrace, "Level3");
    EXPECT_EQ(console->logs[2].type, LogKind::Error);
    console->Clear();
    EXPECT_TRUE(console->logs.empty());
}

TEST_F(DebugToolsTest, CollapseHidesOnlyRepeatsInARow) {
    LogToScreen* console = AddConsole();
    // With collapse on, the first three lines count as one and the rest stay, since each differs
    // from the line before it: same, other, same, other make 4 of the 6.
    for (const char* m : {"same", "same", "same", "other", "same", "other"}) Log::Info(m);
    // Drain takes the logged lines in at once, so this test needs no step.
    console->Drain();
    EXPECT_EQ(console->VisibleEntries().size(), 6u);
    console->collapse = true;
    EXPECT_EQ(console->VisibleEntries().size(), 4u);
}

TEST_F(DebugToolsTest, TheConsoleHearsNothingOnceGone) {
    // Both counts are taken before the console exists and compared as differences, so hooks or
    // panels from elsewhere do not disturb the test.
    const size_t hooks = Log::HookCount();
    const size_t panels = DebugWindow::PanelCount();
    LogToScreen* console = AddConsole();
    m_World.Step(1.0 / 60);
    EXPECT_EQ(Log::HookCount(), hooks + 1) << "it listens while alive";
    EXPECT_EQ(DebugWindow::PanelCount(), panels + 1);
    GameObject::Destroy(console->GetGameObject());
    m_World.Step(1.0 / 60);
    EXPECT_EQ(Log::HookCount(), hooks) << "its hook went with it";
    EXPECT_EQ(DebugWindow::PanelCount(), panels) << "and so did its panel";
    // Nothing is checked after this; the test passes if an error logged with no console left, and
    // the frame after it, do no harm.
    Log::Error("after");
    m_World.Step(1.0 / 60);
}

TEST_F(DebugToolsTest, FpsCountsFramesOverRealTime) {
    auto* fps = GameObject::Create("Fps")->AddComponent<FPSCounter>();
    // Thirty frames of 1/50 s make 0.6 s of stepped time, and the counter must show a rate within
    // 1 of 50 by then.
    for (int i = 0; i < 30; ++i) m_World.Step(1.0 / 50);
    EXPECT_NEAR(fps->m_FPS, 50, 1);
}

TEST(SavedScriptCommandsTest, ExpectSavedNamesFileKeyWantedAndFound) {
    testing::TempDataFolder folder;
    // The file must be loaded before the value is set, because setting a value in a file that was
    // never loaded has no effect.
    GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, "Battery", "90");
    EXPECT_EQ(SavedScriptCommands::ExpectSaved("GameGlobal", "Battery", "90"), std::nullopt);
    auto wrong = SavedScriptCommands::ExpectSaved("GameGlobal", "Battery", "100");
    ASSERT_TRUE(wrong);
    for (const char* part : {"GameGlobal", "Battery", "\"90\"", "\"100\""})
        EXPECT_NE(wrong->find(part), std::string::npos) << *wrong;
    auto absent = SavedScriptCommands::ExpectSaved("GameGlobal", "LevelNow", "3");
    ASSERT_TRUE(absent);
    EXPECT_NE(absent->find("absent"), std::string::npos);
    // This test never sets L0A0, so the expectation fails and a message comes back.
    EXPECT_TRUE(SavedScriptCommands::ExpectSaved("GameInfo", "L0A0", "True"));
}

TEST(SavedScriptCommandsTest, SetSavedWritesAsTheGameDoesBeforeAndAfterTheFileIsLoaded) {
    testing::TempDataFolder folder;
    // Before start-up: the file is loaded first, so the game's own load later keeps the value.
    EXPECT_EQ(SavedScriptCommands::SetSaved("GameGlobal", "LevelNow", "5"), std::nullopt);
    GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
    EXPECT_EQ(GameDataManager::GetSerializeData(AppConst::GameGlobalFile, "LevelNow", ""), "5");
    // Between frames: the loaded store changes and keeps its other keys; the file follows.
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, "Battery", "70");
    EXPECT_EQ(SavedScriptCommands::SetSaved("GameGlobal", "LevelNow", "6"), std::nullopt);
    // Reset drops the values in memory, so the two checks below can pass only if SetSaved brought
    // the file on disk up to date.
    GameDataManager::Reset();
    GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
    EXPECT_EQ(GameDataManager::GetSerializeData(AppConst::GameGlobalFile, "LevelNow", ""), "6");
    EXPECT_EQ(GameDataManager::GetSerializeData(AppConst::GameGlobalFile, "Battery", ""), "70");

    // Three names that must be refused: one that is not a saved file, one that climbs out of the
    // data folder, and the empty one.
    for (const char* file : {"GameSettings", "../GameGlobal", ""}) {
        auto refused = SavedScriptCommands::SetSaved(file, "LevelNow", "1");
        ASSERT_TRUE(refused) << file;
        EXPECT_NE(refused->find("keeps no saved file"), std::string::npos) << *refused;
    }
    // A known file is not enough: an empty key is refused as well.
    EXPECT_TRUE(SavedScriptCommands::SetSaved("GameInfo", "", "True"));
    EXPECT_FALSE(std::filesystem::exists(folder / "GameSettings"));
}

}  // namespace
}  // namespace tessaly
