/*
 * Plays the same level wins and reward video through the analytics manager in five languages and
 * compares the file it leaves with the expected event names. Only zh-CN and zh-Hans count as
 * simplified Chinese here; in the others no file is made at all.
 */
#include "services/GAManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"

namespace tessaly {
namespace {

// The events in the desktop client's file, in order.
std::vector<std::string> EventsIn(const std::filesystem::path& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return events;
}

TEST(GAManagerTest, MilestonesAndVideosOnlyInSimplifiedChinese) {
    struct Case {
        const char* language;
        bool sent;
    } cases[] = {
        {"zh-CN", true}, {"zh-Hans", true}, {"en", false}, {"zh-TW", false}, {"ja", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        auto dir = std::filesystem::temp_directory_path() /
                   ("tessaly-ga-" + std::to_string(::getpid()) + "-" + c.language);
        // A file left by an earlier run would add events to the list or break the check that none
        // exists.
        std::filesystem::remove_all(dir);
        Platform::SetDataPath(dir.string());
        Platform::SetLanguageOverride(c.language);
        GAManager::Reset();
        GAManager* ga = GAManager::Instance();
        // Language and folder are set before Init, which settles CN.
        ga->Init();
        EXPECT_EQ(GAManager::CN, c.sent);
        std::vector<std::string> expected;
        for (int n = 5; n <= 40; n += 5) {
            ga->PassLevel(n);
            expected.push_back("Level" + std::to_string(n));
        }
        ga->ShowReward();
        ga->PassLevel(15);  // every win counts, not only the first
        expected.push_back("RewardVideo");
        expected.push_back("Level15");
        auto file = dir / FileAnalyticsClient::kFileName;
        if (c.sent) {
            EXPECT_EQ(EventsIn(file), expected);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        // The manager is reset before its folder is removed, so the client is let go while its
        // file still exists.
        GAManager::Reset();
        Platform::Reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace tessaly
