/*
 * Checks the platform services on a real temporary folder: opening links, the stored device id,
 * the data folder, language choice, orientation, pause notices and the network override. Platform
 * keeps its state for the whole process, so the fixture resets it around each test, and several of
 * the plain tests call Reset themselves. Calling Reset and setting the same data path again stands
 * for a new run of the program, which is how the tests show what is kept on disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {
namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        Platform::Reset();
        std::string pattern = (fs::temp_directory_path() / "tessaly-platform-XXXXXX").string();
        // mkdtemp replaces the X characters in place with a unique ending, so it needs the
        // string's own writable buffer. Each test thus gets a folder of its own.
        m_Dir = mkdtemp(pattern.data());
        Platform::SetDataPath(m_Dir.string());
    }
    ~PlatformTest() override {
        // Platform lets go of the folder before it is deleted.
        Platform::Reset();
        fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

TEST_F(PlatformTest, OnlyHttpsLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme may be in upper case, and a port, path, query or bracketed IPv6 host is accepted.
    // Refused are other schemes, a missing scheme or host, spaces and line breaks, user names, a
    // port that is not a number, and hosts with a leading hyphen or a quote.
    const Case cases[] = {
        {"https://example.com", true},
        {"HTTPS://Example.com/path?q=1#top", true},
        {"https://example.com:8443/x", true},
        {"https://[::1]/", true},
        {"https://shop.example.com/app/id123", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/f", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"example.com", false},
        {"https:// example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://user@evil.example", false},
        {"https://example.com:port/", false},
        {"https://-x.example/", false},
        {"https://exa\"mple.com", false},
    };
    std::vector<std::string> opened;
    // Takes the place of the browser and reports success, so a false from OpenURL comes from the
    // check of the link and not from the opener.
    Platform::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        // A new capture for each case, so an error logged for one link is not counted for the
        // next.
        testing::LogCapture log;
        opened.clear();
        EXPECT_EQ(Platform::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        // The error must appear exactly for the refused links; an accepted one must not log it.
        EXPECT_EQ(log.Has(LogKind::Error, "only https links open"), !c.opens) << c.url;
    }
}

TEST_F(PlatformTest, HeadlessOpensNoBrowserButSaysSo) {
    Platform::SetHeadless(true);
    testing::LogCapture log;
    // No opener is set here: headless mode logs the link and reports success.
    EXPECT_TRUE(Platform::OpenURL("https://example.com/help"));
    EXPECT_TRUE(log.Has(LogKind::Info, "https://example.com/help"));
}

TEST_F(PlatformTest, DeviceIdIsMadeOnceAndKept) {
    std::string first = Platform::DeviceUniqueIdentifier();
    // The id is 32 lowercase hex digits.
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), first);

    // A new run reads the file rather than making another.
    Platform::Reset();
    // Points at the same folder again after the reset, so the id can only match by being read from
    // disk.
    Platform::SetDataPath(m_Dir.string());
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), first);
    std::ifstream in(m_Dir / "DeviceId");
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, first);

    // Another install (data folder) is another device.
    Platform::SetDataPath((m_Dir / "other").string());
    EXPECT_NE(Platform::DeviceUniqueIdentifier(), first);
}

TEST_F(PlatformTest, ABrokenDeviceIdFileIsReplaced) {
    // The temporary stream is closed at the end of the statement, so the bad text is on disk
    // before the id is asked for.
    std::ofstream(m_Dir / "DeviceId") << "not-an-id";
    std::string id = Platform::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    Platform::Reset();
    Platform::SetDataPath(m_Dir.string());
    // The same id after a reset shows that the replacement was written to the file and not just
    // held in memory.
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);
}

TEST_F(PlatformTest, DataFolderIsMadeWhenMissing) {
    fs::path nested = m_Dir / "a" / "b";
    ASSERT_TRUE(Platform::SetDataPath(nested.string() + "/"));
    EXPECT_TRUE(fs::is_directory(nested));
    // The slash added at the end is dropped from the stored path, so joining a file name gives a
    // single separator.
    EXPECT_EQ(Platform::DataPath(), nested.string());
    EXPECT_EQ(Platform::DataFile("GameGlobal"), (nested / "GameGlobal").string());
}

TEST(LanguageTest, OverrideThenPreferredThenLangThenEnglish) {
    struct Case {
        std::string override;
        std::vector<std::string> preferred;
        const char* lang;
        std::string expected;
    };
    // The first usable source wins. Underscores become hyphens, and the part from the dot on is
    // cut, so "pt_BR.utf8@euro" gives "pt-BR". "C" and "POSIX" name no language and are passed
    // over, also in the preferred list. Letter case is put right, as in "ZH-hans" to "zh-Hans",
    // and an override that is not a valid tag, "x!", is ignored.
    const Case cases[] = {
        {"ja", {"zh_CN"}, "de_DE.UTF-8", "ja"},
        {"", {"zh_CN", "en_US"}, "de_DE.UTF-8", "zh-CN"},
        {"", {"fr"}, nullptr, "fr"},
        {"", {}, "zh_TW.UTF-8", "zh-TW"},
        {"", {}, "pt_BR.utf8@euro", "pt-BR"},
        {"", {"C"}, "en_GB.UTF-8", "en-GB"},
        {"", {}, "C", "en"},
        {"", {}, "POSIX", "en"},
        {"", {}, "", "en"},
        {"", {}, nullptr, "en"},
        {"ZH-hans", {}, nullptr, "zh-Hans"},
        {"x!", {}, "ko_KR.UTF-8", "ko-KR"},
    };
    // A null lang is replaced by a text in the message, because streaming a null char pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(Platform::ResolveLanguage(c.override, c.preferred, c.lang), c.expected)
            << c.override << " / " << (c.lang ? c.lang : "(no LANG)");
}

TEST(LanguageTest, OverrideIsCheckedAndWins) {
    Platform::Reset();
    // A malformed tag is turned down with false; a valid one is stored in its normal form, so
    // zh_CN reads back as zh-CN.
    EXPECT_FALSE(Platform::SetLanguageOverride("en;rm -rf"));
    EXPECT_TRUE(Platform::SetLanguageOverride("zh_CN"));
    EXPECT_EQ(Platform::SystemLanguage(), "zh-CN");
    EXPECT_TRUE(Platform::SetLanguageOverride(""));
    // With the override cleared the answer depends on the machine, so the test asks only that
    // there is one.
    EXPECT_FALSE(Platform::SystemLanguage().empty());
    Platform::Reset();
}

TEST(PlatformFactsTest, PortraitWhenHeightIsAtLeastWidth) {
    EXPECT_EQ(Platform::OrientationOf(450, 800), ScreenOrientation::Portrait);
    EXPECT_EQ(Platform::OrientationOf(600, 600), ScreenOrientation::Portrait);
    EXPECT_EQ(Platform::OrientationOf(800, 450), ScreenOrientation::Landscape);
    // Orientation without arguments takes its sizes from Screen, so changing the screen is enough
    // to turn it.
    Screen::Set(1280, 720, 96);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Landscape);
    Screen::Set(1080, 2160, 400);
    EXPECT_EQ(Platform::Orientation(), ScreenOrientation::Portrait);
}

TEST(PlatformFactsTest, PauseIsAnnouncedOnlyOnAChange) {
    Platform::Reset();
    std::vector<bool> seen;
    Platform::ApplicationPause().Add([&seen](bool paused) { seen.push_back(paused); });
    // The state starts as not paused, so this call changes nothing and is not announced; the
    // second true is swallowed the same way. Four calls give two notices.
    Platform::SetApplicationPaused(false);
    Platform::SetApplicationPaused(true);
    Platform::SetApplicationPaused(true);
    Platform::SetApplicationPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    Platform::Reset();
}

TEST(PlatformFactsTest, NetworkOverrideWinsUntilCleared) {
    Platform::Reset();
    // Tests the override both ways, since one of the two values could match the machine's real
    // state by chance.
    Platform::SetNetworkReachable(false);
    EXPECT_FALSE(Platform::NetworkReachable());
    Platform::SetNetworkReachable(true);
    EXPECT_TRUE(Platform::NetworkReachable());
    Platform::ClearNetworkOverride();
    Platform::NetworkReachable();  // whatever the machine says; it must not throw or hang
    Platform::Reset();
}

}  // namespace
}  // namespace tessaly
