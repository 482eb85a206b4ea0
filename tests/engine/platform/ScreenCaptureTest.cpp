/*
 * Steps a world frame by frame and checks the picture files that screenshot requests leave behind.
 * In the fixture a draw hook stores the current frame number, and the reader handed to the capture
 * turns it into red values, so a saved PNG tells which frame it shows. A test asks for a file,
 * steps the world, and then looks at the callback's arguments, the file or the log. The data path
 * points at a temporary directory of the test's own, where relative names end up.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenCapture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {
namespace fs = std::filesystem;

// A 4x2 "screen" whose red channel is the number of the last frame drawn.
class ScreenCaptureTest : public ::testing::Test {
protected:
    ScreenCaptureTest() {
        // mkdtemp writes the chosen name over the X characters, so it needs this modifiable string
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "tessaly-capture-XXXXXX").string();
        m_Dir = mkdtemp(pattern.data());
        Platform::SetDataPath(m_Dir.string());
        m_World.AddHook(FrameStage::Draw,
                        [this] { m_Drawn = static_cast<int>(m_World.FrameCount()); });
        m_Capture = std::make_unique<ScreenCapture>(
            m_World, [this](std::vector<uint8_t>& rgba, int& w, int& h) {
                if (m_Broken) return false;
                w = 4, h = 2;
                rgba.assign(static_cast<size_t>(w * h * 4), 0);
                // Ten steps of red per frame keep neighbouring frames apart: frame 2 gives 20,
                // frame 3 gives 30. A byte holds this up to frame 25.
                for (size_t i = 0; i < rgba.size(); i += 4)
                    rgba[i] = static_cast<uint8_t>(m_Drawn * 10);
                return true;
            });
    }
    ~ScreenCaptureTest() override {
        // The capture goes first, while the world and the data path still exist; the directory
        // goes last.
        m_Capture.reset();
        Platform::Reset();
        fs::remove_all(m_Dir);
    }

    // The red channel of the file's first pixel.
    static int RedOf(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return -1;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        int red = static_cast<const uint8_t*>(rgba->pixels)[0];
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return red;
    }
    static std::string Magic(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Zeroed, so a missing file yields zero bytes, which match no signature expected here.
        char b[4] = {};
        in.read(b, 4);
        return std::string(b, 4);
    }

    fs::path m_Dir;
    World m_World;
    int m_Drawn = 0;
    bool m_Broken = false;
    std::unique_ptr<ScreenCapture> m_Capture;
};

TEST_F(ScreenCaptureTest, WrittenAtTheEndOfTheFrameItWasAskedIn) {
    m_World.Step(1.0 / 60);
    m_World.Step(1.0 / 60);
    std::vector<std::pair<bool, uint64_t>> done;
    // Asked from inside frame 3, before drawing: the picture is frame 3 as drawn.
    auto hook = m_World.AddHook(FrameStage::Update, [&] {
        if (m_World.FrameCount() != 3) return;
        ScreenCapture::CaptureScreenshot("ScreenShot.png", [&](bool ok, const std::string& path) {
            done.emplace_back(ok, m_World.FrameCount());
            EXPECT_EQ(path, (m_Dir / "ScreenShot.png").string());
        });
        EXPECT_FALSE(fs::exists(m_Dir / "ScreenShot.png"));
    });
    m_World.Step(1.0 / 60);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].first);
    // The count is still 3, so the callback ran inside the same Step. Red 30 then shows the pixels
    // were read after drawing: before it, m_Drawn would still be 2 and give 20.
    EXPECT_EQ(done[0].second, 3u);
    EXPECT_EQ(RedOf(m_Dir / "ScreenShot.png"), 30);
    m_World.RemoveHook(hook);
}

TEST_F(ScreenCaptureTest, AskedBetweenFramesWaitsForTheNextOne) {
    m_World.Step(1.0 / 60);
    m_Capture->Request("between.png");
    EXPECT_EQ(m_Capture->Pending(), 1u);
    EXPECT_FALSE(fs::exists(m_Dir / "between.png"));
    m_World.Step(1.0 / 60);
    EXPECT_EQ(m_Capture->Pending(), 0u);
    EXPECT_EQ(RedOf(m_Dir / "between.png"), 20);
}

TEST_F(ScreenCaptureTest, FormatFollowsTheExtension) {
    struct Case {
        const char* file;
        std::string magic;
    };
    for (Case c : {Case{"ScreenShot.jpg", "\xFF\xD8\xFF"}, Case{"Shot.JPEG", "\xFF\xD8\xFF"},
                   Case{"123.png", "\x89PNG"}}) {
        m_Capture->Request(c.file);
        m_World.Step(1.0 / 60);
        // Magic returns four bytes but the JPEG signature listed has three, so the rest is cut
        // off.
        EXPECT_EQ(Magic(m_Dir / c.file).substr(0, c.magic.size()), c.magic) << c.file;
    }
}

TEST_F(ScreenCaptureTest, AnUnknownExtensionIsRefusedNotWrittenAsPng) {
    testing::LogCapture log;
    // Starts as true so that false proves the callback ran.
    bool okSeen = true;
    m_Capture->Request("out.gif", [&](bool ok, const std::string&) { okSeen = ok; });
    m_World.Step(1.0 / 60);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(fs::exists(m_Dir / "out.gif"));
    EXPECT_TRUE(log.Has(LogKind::Error, "not a .png, .jpg or .jpeg file"));
    EXPECT_FALSE(m_Capture->WriteNow("out.bmp"));
}

// A full disk, as the file size limit makes it: the write fails with an error and the picture
// written before stays whole (it was left at 0 bytes, reported as written).
TEST_F(ScreenCaptureTest, AFullDiskKeepsTheOldPictureAndSaysSo) {
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    m_Capture->Request("ScreenShot.jpg");
    m_World.Step(1.0 / 60);
    const std::string before = bytes(m_Dir / "ScreenShot.jpg");
    ASSERT_GT(before.size(), 100u);

    testing::LogCapture log;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    // Lowering the soft limit alone lets the process raise it again afterwards. A picture of over
    // 100 bytes, as asserted above, does not fit in 16.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool okSeen = true;
    m_Capture->Request("ScreenShot.jpg", [&](bool ok, const std::string&) { okSeen = ok; });
    m_World.Step(1.0 / 60);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(okSeen);
    EXPECT_TRUE(log.Has(LogKind::Error, "cannot write"));
    EXPECT_EQ(bytes(m_Dir / "ScreenShot.jpg"), before);
    EXPECT_FALSE(fs::exists(m_Dir / "ScreenShot.jpg.tmp"));
}

TEST_F(ScreenCaptureTest, AbsolutePathsStayAndFailuresAreReported) {
    fs::path absolute = m_Dir / "sub" / "abs.png";
    bool okSeen = false;
    m_Capture->Request(absolute.string(), [&](bool ok, const std::string&) { okSeen = ok; });
    m_World.Step(1.0 / 60);
    EXPECT_TRUE(okSeen);
    EXPECT_TRUE(fs::exists(absolute));

    testing::LogCapture log;
    m_Broken = true;
    bool called = false;
    m_Capture->Request("never.png", [&](bool ok, const std::string&) {
        called = true;
        okSeen = ok;
    });
    m_World.Step(1.0 / 60);
    EXPECT_TRUE(called);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(fs::exists(m_Dir / "never.png"));
    EXPECT_TRUE(log.Has(LogKind::Error, "could not be read"));
}

TEST_F(ScreenCaptureTest, CallbackOfAnOwnerGoneIsSkipped) {
    GameObject* owner = GameObject::Create("Owner");
    bool called = false;
    m_Capture->Request(
        "owned.png", [&](bool, const std::string&) { called = true; }, owner);
    GameObject::Destroy(owner);
    // Finishes the destruction before the frame that writes the picture, so the owner is gone when
    // the callback is due.
    m_World.DestroyPending();
    m_World.Step(1.0 / 60);
    EXPECT_FALSE(called);
    EXPECT_TRUE(fs::exists(m_Dir / "owned.png"));
}

// A plain TEST without the fixture, so no ScreenCapture is set up. No world is stepped either: the
// callback has to run before CaptureScreenshot returns.
TEST(ScreenCaptureNoneTest, WithoutACaptureTheCallerHearsOfIt) {
    testing::LogCapture log;
    bool ok = true;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/tmp/x.png",
                                                  [&](bool r, const std::string&) { ok = r; }));
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace tessaly
