/*
 * Hands argument lists straight to ParsePlayerOptions, without starting a player, and checks
 * either the filled struct or the refusal. A refusal must return false and also leave a reason in
 * the error string.
 */
#include <gtest/gtest.h>

#include "app/PlayerOptions.h"

namespace tessaly {
namespace {

TEST(PlayerOptionsTest, ReadsEveryOption) {
    PlayerOptions o;
    std::string error;
    // Values come in both spellings here: as the next argument (--data-dir /tmp/d) and joined with
    // an equals sign (--assets=/a). The screen size is split at its x into 1080 and 1920.
    ASSERT_TRUE(
        ParsePlayerOptions({"--screen", "1080x1920", "--data-dir", "/tmp/d", "--assets=/a",
                            "--language", "zh-CN", "--headless", "--frames", "60", "--screenshot",
                            "out.png", "--debug", "--script", "s.txt", "--demo"},
                           o, error))
        << error;
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.language, "zh-CN");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_TRUE(o.debug);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.demo);
}

TEST(PlayerOptionsTest, DefaultsArePortraitPhoneWindow) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(ParsePlayerOptions({}, o, error));
    EXPECT_EQ(o.width, 450);
    EXPECT_EQ(o.height, 800);
    EXPECT_FALSE(o.headless);
    // frames is an optional, so no limit given can be told apart from a limit of 0.
    EXPECT_FALSE(o.frames.has_value());
}

TEST(PlayerOptionsTest, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--screen", "450"},
        {"--screen", "0x800"},
        {"--screen", "axb"},
        {"--screen", "-4x800"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames"},
        {"--fly"},
        {"--headless=yes"},
        {"--screen", "99999x10"},
        // An empty folder meant the real user folder; a GIF name got PNG data.
        {"--data-dir", ""},
        {"--data-dir="},
        {"--screenshot", "out.gif"},
        {"--screenshot", "noextension"},
    };
    for (const auto& args : bad) {
        // Fresh options and a fresh error for each list, so a message left by an earlier case
        // cannot satisfy the check below.
        PlayerOptions o;
        std::string error;
        EXPECT_FALSE(ParsePlayerOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace tessaly
