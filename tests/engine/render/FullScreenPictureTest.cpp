// A picture stretched over the whole screen with the software renderer, at phone sizes past
// what SDL's triangle filler maps in one piece: every pixel shows the right part of the
// picture, and the pieces the renderer cuts it into neither overlap nor leave gaps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::UiWorld;

constexpr int kBlue = 200;

// Red grows to the right, green downwards, blue is flat: a pixel tells where in the picture
// it was taken from.
std::shared_ptr<Sprite> Ramp(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = (static_cast<size_t>(y) * width + x) * 4;
            px[i] = static_cast<uint8_t>(std::lround(255.0 * x / (width - 1)));
            px[i + 1] = static_cast<uint8_t>(std::lround(255.0 * y / (height - 1)));
            px[i + 2] = kBlue;
            px[i + 3] = 255;
        }
    return Sprite::FromPixels("Ramp", width, height, std::move(px));
}

struct Case {
    int screenWidth, screenHeight;
    int pictureWidth, pictureHeight;
};

std::string Name(const Case& c) {
    return std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " showing " +
           std::to_string(c.pictureWidth) + "x" + std::to_string(c.pictureHeight);
}

const Case kCases[] = {
    {750, 1334, 750, 1334},  // the reference phone, its own background
    {600, 1067, 750, 1334},  // the background shrunk
    {600, 1067, 600, 1067},
    {450, 800, 750, 1334},    // the default window: drawn in one piece, as before
    {375, 667, 64, 64},       // a small picture blown up
    {1080, 1920, 750, 1334},  // the background enlarged
    {750, 1334, 1080, 1920},
    {1334, 750, 1334, 750},  // on its side
};

class FullScreenPictureTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { UiSystem::SetRenderer(nullptr); }
};

TEST_P(FullScreenPictureTest, EveryPixelShowsItsPartOfThePicture) {
    const Case c = GetParam();
    const int w = c.screenWidth, h = c.screenHeight;
    testing::LogCapture log;
    UiWorld ui(w, h);
    auto renderer = CreateOffscreenRenderer(w, h);
    ASSERT_TRUE(renderer);
    renderer->SetClearColor(Color::Black());
    Image* image =
        ui.MakeImage("Background", nullptr, {static_cast<float>(w), static_cast<float>(h)});
    image->SetSprite(Ramp(c.pictureWidth, c.pictureHeight));
    UiSystem::SetRenderer(renderer.get());
    ui.Frame();

    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, rw, rh));
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            // The picture's texel under this pixel's centre, as a ramp value.
            double tx = std::min((x + 0.5) * c.pictureWidth / w, c.pictureWidth - 1.0);
            double ty = std::min((y + 0.5) * c.pictureHeight / h, c.pictureHeight - 1.0);
            double er = 255.0 * std::floor(tx) / (c.pictureWidth - 1);
            double eg = 255.0 * std::floor(ty) / (c.pictureHeight - 1);
            // A texel or two of rounding either way is fine: a wrong mapping is far off.
            double slackX = 2 * 255.0 / (c.pictureWidth - 1) + 1;
            double slackY = 2 * 255.0 / (c.pictureHeight - 1) + 1;
            bool ok = std::abs(p[0] - er) <= slackX && std::abs(p[1] - eg) <= slackY &&
                      p[2] == kBlue && p[3] == 255;
            if (!ok && wrong++ < 5)
                ADD_FAILURE() << Name(c) << ": pixel (" << x << ", " << y << " from the top) is "
                              << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ","
                              << int(p[3]) << ", expected about " << er << "," << eg << "," << kBlue
                              << ",255";
        }
    EXPECT_EQ(wrong, 0) << Name(c);
    EXPECT_EQ(log.Count(LogKind::Error), 0u) << Name(c);
}

// Half see-through over black: a seam drawn twice would be brighter, a gap black.
TEST_P(FullScreenPictureTest, PiecesNeitherOverlapNorLeaveGaps) {
    const Case c = GetParam();
    const int w = c.screenWidth, h = c.screenHeight;
    UiWorld ui(w, h);
    auto renderer = CreateOffscreenRenderer(w, h);
    ASSERT_TRUE(renderer);
    renderer->SetClearColor(Color::Black());
    Image* image =
        ui.MakeImage("Background", nullptr, {static_cast<float>(w), static_cast<float>(h)});
    image->SetSprite(Ramp(c.pictureWidth, c.pictureHeight));
    image->SetColor({1, 1, 1, 0.5f});
    UiSystem::SetRenderer(renderer.get());
    ui.Frame();

    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, rw, rh));
    ASSERT_EQ(rw * rh, w * h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int blue = rgba[(static_cast<size_t>(y) * w + x) * 4 + 2];
            if (std::abs(blue - kBlue / 2) > 3 && wrong++ < 5)
                ADD_FAILURE() << Name(c) << ": pixel (" << x << ", " << y
                              << " from the top) has blue " << blue << ", expected about "
                              << kBlue / 2;
        }
    EXPECT_EQ(wrong, 0) << Name(c);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, FullScreenPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return "Screen" + std::to_string(c.screenWidth) + "x" +
                                    std::to_string(c.screenHeight) + "Picture" +
                                    std::to_string(c.pictureWidth) + "x" +
                                    std::to_string(c.pictureHeight);
                         });

}  // namespace
}  // namespace tessaly
