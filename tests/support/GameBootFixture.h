#pragma once
// The real start-up on the built packs, headless, into an empty data folder, with the null audio
// backend recording what plays. Tests that play the game build on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameEntry.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"
#include "tests/framework/TempDataFolder.h"

namespace tessaly::testing {

class GameBootFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Platform::Reset();
        Platform::SetHeadless(true);
        ASSERT_TRUE(Platform::SetDataPath(m_Folder.Path().string()));
        Platform::SetAssetPath(TESSALY_ASSETS_DIR);
        AssetBundleManager::ClearLoadErrors();
        Screen::Set(450, 800, 96);
        m_Audio = &NullAudioBackend::Install();
    }
    void TearDown() override {
        m_World.reset();
        Platform::Reset();
    }

    // A value saved before the game starts, as an earlier run would have left it.
    void SaveBefore(const std::string& file, const std::string& key, const std::string& value) {
        GameDataManager::InitSerializeData(file);
        GameDataManager::SetSerializeData(file, key, value);
        GameDataManager::Reset();
    }

    // A value as the file on disk holds it (fallback when absent).
    std::string SavedOnDisk(const std::string& file, const std::string& key,
                            const std::string& fallback) {
        GameDataManager::Reset();
        GameDataManager::InitSerializeData(file);
        return GameDataManager::GetSerializeData(file, key, fallback);
    }

    // Runs GameEntry and frames until start-up is done or has failed (600 frames at most),
    // then one frame more.
    void BootGame() {
        m_World = std::make_unique<World>();
        UiSystem::Install(*m_World);
        GameEntry(*m_World);
        for (int i = 0; i < 600; ++i) {
            m_World->Step(kFrame);
            GameManager* game = GameManager::Instance();
            if (game && (game->Started() || game->ErrorScreen())) break;
        }
        m_World->Step(kFrame);
    }

    TempDataFolder m_Folder;
    NullAudioBackend* m_Audio = nullptr;
    std::unique_ptr<World> m_World;
};

}  // namespace tessaly::testing
