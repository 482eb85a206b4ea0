/*
 * Draws small UI scenes and checks the result by reading single pixels back, or whole frames
 * against a stored picture. A test usually builds a UiWorld, creates a renderer, registers its raw
 * pointer with UiSystem, runs a frame and calls ReadPixels, which gives RGBA bytes with the top
 * row first although the UI's y axis points up. The registered renderer, the asset resolver and
 * the font file are shared by the whole process, so the fixture resets them after each test. The
 * renderer itself belongs to the test body.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Sprite.h"
#include "engine/core/Template.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::UiWorld;

const fs::path kHere = fs::path(TESSALY_TESTS_DIR) / "engine" / "render";

struct Pixel {
    int r, g, b, a;
};
// Converts a column and a row from the top into a byte offset, four bytes to a pixel: in a picture
// 100 wide, (10, 70) is at (70 * 100 + 10) * 4 = 28040. There is no bounds check, so the caller
// must stay inside the picture.
Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int yFromTop) {
    size_t i = (static_cast<size_t>(yFromTop) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// A 32 x 32 picture of 8-pixel checks, white and grey.
std::shared_ptr<Sprite> Checker() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The parity of the two cell numbers picks the shade: (0, 0) gives 0 and grey, (8, 0)
            // gives 1 and white, (8, 8) gives 2 and grey again.
            uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 110;
            size_t i = (static_cast<size_t>(y) * 32 + x) * 4;
            px[i] = v;
            px[i + 1] = v;
            px[i + 2] = v;
            px[i + 3] = 255;
        }
    return Sprite::FromPixels("Checker", 32, 32, std::move(px));
}

// A 48 x 48 frame: an opaque 12-pixel border around a see-through centre.
std::shared_ptr<Sprite> Frame() {
    std::vector<uint8_t> px(48 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            bool edge = x < 12 || y < 12 || x >= 36 || y >= 36;
            // Dark lines two pixels wide, placed symmetrically: columns 4 and 5 mirror to 43 and
            // 42 in a 48-pixel picture. They lie wholly inside the 12-pixel edge, so they are
            // opaque along their full length.
            bool line =
                x == 4 || x == 5 || y == 4 || y == 5 || x == 42 || x == 43 || y == 42 || y == 43;
            size_t i = (static_cast<size_t>(y) * 48 + x) * 4;
            px[i] = line ? 40 : 255;
            px[i + 1] = line ? 40 : 255;
            px[i + 2] = line ? 40 : 255;
            px[i + 3] = edge ? 255 : 70;
        }
    auto s = Sprite::FromPixels("Frame", 48, 48, std::move(px));
    // The border must match the 12 pixels used for edge above, so that the slices are cut exactly
    // where the alpha changes.
    s->SetBorder({12, 12, 12, 12});
    return s;
}

class OffscreenRenderTest : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone. The resolver in the fixture picture test
    // captures such locals by reference, so it must not stay registered for the next test.
    void TearDown() override {
        UiSystem::SetRenderer(nullptr);
        Assets::SetResolver(nullptr);
        Fonts::UseFontFile("");
    }
};

TEST_F(OffscreenRenderTest, DrawsInScreenSpaceWithYUp) {
    UiWorld ui(100, 80);
    auto renderer = CreateOffscreenRenderer(100, 80);
    ASSERT_TRUE(renderer);
    // Lower-left quarter red, under a half-clear group: drawn at half strength over black.
    GameObject* corner = ui.Make("Corner", nullptr, {50, 40}, {-25, -20});
    // The 50 x 40 box is centred 25 left of and 20 below the middle of the 100 x 80 screen, so it
    // covers x 0 to 50 and y 0 to 40 counted from the bottom.
    corner->AddComponent<Image>()->SetColor(Color::Red());
    ui.Make("Hidden", nullptr, {100, 80})->SetActive(false);
    UiSystem::SetRenderer(renderer.get());
    ui.Frame();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 80);
    // Rows count from the top here: row 70 is 10 above the bottom edge and inside the red box,
    // while row 10 is well above it. With y flipped, the red would be in rows 0 to 39 and the
    // first check would fail.
    Pixel lowerLeft = At(rgba, w, 10, 70), upperRight = At(rgba, w, 90, 10);
    EXPECT_GT(lowerLeft.r, 250);
    EXPECT_LT(lowerLeft.g, 5);
    EXPECT_LT(upperRight.r, 5);
}

TEST_F(OffscreenRenderTest, MissingFontIsLoggedAndTextSkipped) {
    testing::LogCapture log;
    Fonts::UseFontFile("/nonexistent/DejaVuSans.ttf");
    UiWorld ui(100, 80);
    auto renderer = CreateOffscreenRenderer(100, 80);
    Text* text = ui.Make("Label", nullptr, {100, 80})->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(30);
    UiSystem::SetRenderer(renderer.get());
    ui.Frame();
    // A second frame is needed for the count below to mean anything: an error logged on each frame
    // would then be counted twice.
    ui.Frame();
    EXPECT_TRUE(log.Has(LogKind::Error, "DejaVuSans"));
    EXPECT_EQ(log.Count(LogKind::Error), 1u);  // once, not every frame
    EXPECT_GT(text->PreferredWidth(), 0);      // layout still has sizes to work with
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    // Steps of 4 visit the red byte of each pixel, so this relies on a clear colour without red.
    for (size_t i = 0; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 0) << "nothing drawn";
}

// A window on SDL's dummy video driver: the frame can still be read after it was presented,
// which is when the end-of-frame screen capture reads it.
TEST_F(OffscreenRenderTest, WindowFrameReadsBackAfterPresent) {
    // The last argument, 0, keeps a driver already chosen in the environment. This has to come
    // before the video subsystem starts, because SDL picks its driver there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        // The inner block ends the renderer's life before the window it draws into is destroyed.
        ASSERT_TRUE(window) << SDL_GetError();
        {
            auto renderer = CreateWindowRenderer(window);
            ASSERT_TRUE(renderer);
            EXPECT_EQ(renderer->Width(), 64);
            EXPECT_EQ(renderer->Height(), 48);
            UiWorld ui(64, 48);
            // Centred 12 above the middle and 24 high, it fills y 24 to 48 from the bottom, which
            // is rows 0 to 23 from the top. Row 5 must therefore be green and row 40 clear.
            ui.MakeImage("Top", nullptr, {64, 24}, {0, 12})->SetColor(Color::Green());
            UiSystem::SetRenderer(renderer.get());
            ui.Frame();  // draws and presents
            UiSystem::SetRenderer(nullptr);
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
            ASSERT_EQ(w * h * 4, static_cast<int>(rgba.size()));
            EXPECT_GT(At(rgba, w, 32, 5).g, 250);  // the upper half, y up
            EXPECT_LT(At(rgba, w, 32, 40).g, 5);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The fixture template at half the reference phone, against the committed picture.
TEST_F(OffscreenRenderTest, FixtureMatchesTheReferencePicture) {
    ASSERT_TRUE(Fonts::Available()) << "the font is needed for this picture";
    auto checker = Checker();
    auto frame = Frame();
    // Answers only for the two pictures made above; other kinds or names get null. Both pictures
    // are declared before the UiWorld, so they outlive the objects that show them.
    Assets::SetResolver(
        [&](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
            if (kind != Sprite::kKind) return nullptr;
            if (name == "Checker") return checker;
            if (name == "Frame") return frame;
            return nullptr;
        });
    std::ifstream in(kHere / "ScreenshotFixture.json");
    ASSERT_TRUE(in) << "fixture template missing";
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str());

    const int width = 375, height = 667;
    UiWorld ui(width, height);
    ui.canvasObject->SetActive(false);  // the fixture brings its own canvas
    // Capturing starts just before the template is built, so the count below covers errors from
    // that step alone.
    testing::LogCapture log;
    ASSERT_TRUE(Templates::Instantiate(doc, "ScreenshotFixture"));
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
    auto renderer = CreateOffscreenRenderer(width, height);
    ASSERT_TRUE(renderer);
    UiSystem::SetRenderer(renderer.get());
    ui.Frame();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    fs::path reference = kHere / "reference" / "ui_fixture.png";

    const char* update = std::getenv("TESSALY_UPDATE_REFERENCE");
    // Only the exact value 1 rewrites the picture. The test then skips, since comparing a frame
    // with a file just made from it would prove nothing.
    if (update && std::string(update) == "1") {
        // The surface borrows the memory of rgba instead of copying it, so the vector must stay
        // alive and unresized until the surface is freed.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(s);
        EXPECT_EQ(IMG_SavePNG(s, reference.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        GTEST_SKIP() << "wrote " << reference;
    }

    ASSERT_TRUE(fs::exists(reference))
        << "The reference picture " << reference
        << " is missing: run this test once with TESSALY_UPDATE_REFERENCE=1, look at the "
           "picture and commit it";
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // A PNG may load in another pixel layout, such as RGB or palette. Converting gives the same R,
    // G, B, A byte order as ReadPixels, which the byte-by-byte comparison needs.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(ref);
    ASSERT_EQ(ref->w, w);
    ASSERT_EQ(ref->h, h);
    // Text edges may move by a pixel between font builds: allow small, sparse differences.
    size_t differing = 0;
    SDL_LockSurface(ref);
    for (int y = 0; y < h; ++y) {
        // Rows of an SDL surface may be padded, so the step is pitch rather than w * 4; the rows
        // of rgba are tightly packed.
        const uint8_t* row = static_cast<const uint8_t*>(ref->pixels) + y * ref->pitch;
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = row + x * 4;
            const uint8_t* b = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            // Alpha is not compared. The break counts a pixel once even when several channels are
            // off.
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    }
    SDL_UnlockSurface(ref);
    SDL_FreeSurface(ref);
    double share = static_cast<double>(differing) / (static_cast<double>(w) * h);
    // Of 375 * 667 = 250125 pixels, up to 1250 may differ.
    EXPECT_LT(share, 0.005) << differing << " pixels differ from " << reference;
}

}  // namespace
}  // namespace tessaly
