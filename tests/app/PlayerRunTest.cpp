// The built player, run as a user would: headless, without a display.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tessaly {
namespace {
namespace fs = std::filesystem;

struct PlayerRun {
    int exit = -1;
    std::string err;
};

class PlayerRunTest : public ::testing::Test {
protected:
    PlayerRunTest() {
        std::string pattern = (fs::temp_directory_path() / "tessaly-player-XXXXXX").string();
        m_Dir = mkdtemp(pattern.data());
    }
    ~PlayerRunTest() override { fs::remove_all(m_Dir); }

    PlayerRun Player(const std::string& args) {
        fs::path err = m_Dir / "stderr.txt";
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(TESSALY_PLAYER_PATH) +
                          "' --data-dir '" + (m_Dir / "data").string() + "' " + args +
                          " >/dev/null 2>'" + err.string() + "'";
        int status = std::system(cmd.c_str());
        PlayerRun r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        r.err = text.str();
        return r;
    }
    std::string Script(const std::string& text) {
        fs::path file = m_Dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    // RGB of a pixel (x, y from the top-left) of a written picture.
    static std::array<int, 3> Pixel(const fs::path& file, int x, int y) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return {-1, -1, -1};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        std::array<int, 3> out{p[0], p[1], p[2]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return out;
    }

    fs::path m_Dir;
};

// Two players on one data folder: the second says so and stops before it loads anything,
// the first plays on untouched; once the first is gone the folder is free again.
TEST_F(PlayerRunTest, ASecondPlayerOnTheSameDataFolderStops) {
    const std::string data = (m_Dir / "data").string();
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(TESSALY_PLAYER_PATH, TESSALY_PLAYER_PATH, "--headless", "--frames", "100000000",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // It holds the folder once the lock file names it.
    const std::string named = "pid " + std::to_string(first);
    bool held = false;
    for (int i = 0; i < 200 && !held; ++i) {
        std::ifstream in(m_Dir / "data" / "tessaly.lock");
        std::string text;
        std::getline(in, text);
        held = text == named;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    PlayerRun second = Player("--headless --frames 5");
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(held) << "the first player never took the folder";
    EXPECT_EQ(second.exit, 1);
    EXPECT_NE(second.err.find("already playing with the data folder"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find(named), std::string::npos) << "names the other player";
    EXPECT_EQ(Player("--headless --frames 5").exit, 0) << "free again once the first stopped";
}

TEST_F(PlayerRunTest, HeadlessRunsItsFramesWithoutADisplay) {
    PlayerRun r = Player("--headless --frames 60");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(m_Dir / "data"));
}

TEST_F(PlayerRunTest, ScriptTapsTheDemoAndWritesScreenshots) {
    fs::path before = m_Dir / "before.png", after = m_Dir / "after.jpg", last = m_Dir / "last.png";
    std::string script = Script(
        "# the demo panel changes colour when tapped\n"
        "frames 2\n"
        "screenshot " +
        before.string() +
        "\n"
        "tap Demo/Panel\n"
        "wait 0.1\n"
        "screenshot " +
        after.string() + "\n");
    PlayerRun r = Player("--headless --demo --screen 450x800 --script " + script +
                         " --screenshot " + last.string());
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_TRUE(fs::exists(before));
    ASSERT_TRUE(fs::exists(after));
    ASSERT_TRUE(fs::exists(last));
    // The panel sits in the middle (a point off its title); a corner shows the background.
    auto panelBefore = Pixel(before, 100, 320), panelAfter = Pixel(after, 100, 320);
    auto corner = Pixel(before, 5, 5);
    EXPECT_NE(panelBefore, corner);
    EXPECT_GT(std::abs(panelBefore[0] - panelAfter[0]), 60) << "the tap did not reach the panel";
    // The last frame as it ended (the JPG of the same frame is a little off).
    auto lastPixel = Pixel(last, 100, 320);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(lastPixel[c], panelAfter[c], 8);
}

// A resized screen is drawn and written at its new size, and a tap finds the panel there.
TEST_F(PlayerRunTest, ScriptResizesTheScreen) {
    fs::path after = m_Dir / "after.png";
    std::string script = Script(
        "frames 2\nresize 800 450\nframes 1\ntap Demo/Panel\nwait 0.1\n"
        "screenshot " +
        after.string() + "\n");
    PlayerRun r = Player("--headless --demo --screen 450x800 --script " + script);
    ASSERT_EQ(r.exit, 0) << r.err;
    SDL_Surface* shot = IMG_Load(after.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 450);
    SDL_FreeSurface(shot);
    // The panel's corner, in the middle of the wide screen, in its tapped colour.
    EXPECT_EQ(Pixel(after, 275, 145), (std::array<int, 3>{200, 90, 60}));
}

TEST_F(PlayerRunTest, ExitCodesTellWhatWentWrong) {
    struct Case {
        std::string script;  // empty: no script, the options alone
        std::string options;
        int exit;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"frames 1\nwalk Demo\n", "", 2, "line 2: unknown command 'walk'"},
        {"frames one\n", "", 2, "line 1: usage: frames"},
        {"frames 1\ntap Demo/NoSuchButton\n", "", 3,
         "line 2: tap: no active object at 'Demo/NoSuchButton'"},
        {"", "--frames 3 --fly", 1, "unknown option '--fly'"},
        {"", "--frames 3 --screen 450", 1, "--screen"},
        {"frames 1000\n", "--frames 5", 0, ""},
        {"quit\nframes 1000000000\n", "", 0, ""},
        {"frames 1e19\n", "", 2, "line 1: usage: frames"},
        {"\xEF\xBB\xBF"
         "frames 1\n",
         "", 0, ""},
        {"", "--frames 3 --data-dir ''", 1, "--data-dir needs a folder"},
        {"", "--frames 3 --screenshot out.gif", 1, "--screenshot"},
        // Nothing was drawn, so nothing could be written: it was a silent success.
        {"", "--frames 0 --screenshot '" + (m_Dir / "none.png").string() + "'", 1, "no frame ran"},
    };
    for (const Case& c : cases) {
        std::string args = "--headless --demo " + c.options;
        if (!c.script.empty()) args += " --script " + Script(c.script);
        PlayerRun r = Player(args);
        EXPECT_EQ(r.exit, c.exit) << args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << args << "\n" << r.err;
    }
    PlayerRun missing = Player("--headless --script " + (m_Dir / "none.txt").string());
    EXPECT_EQ(missing.exit, 2) << missing.err;
    // The game itself with no packs stops at its error screen; that run did not succeed.
    PlayerRun noPacks =
        Player("--headless --frames 3 --assets '" + (m_Dir / "none").string() + "'");
    EXPECT_EQ(noPacks.exit, 1) << noPacks.err;
    EXPECT_NE(noPacks.err.find("could not start"), std::string::npos) << noPacks.err;
}

}  // namespace
}  // namespace tessaly
