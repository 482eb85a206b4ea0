/*
 * Checks how the scaler turns a screen size into a canvas scale, and that the root canvas measured
 * in reference units still covers the whole screen. The first test runs full UI frames and reads
 * the resulting transforms; the second calls the scale computation directly, changing one setting
 * at a time on the same scaler.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

TEST(CanvasScalerTest, RootCanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 size;
    };
    // Match 0 follows the width: 1080 / 750 = 1.44, so the canvas is 750 wide and 1920 / 1.44 =
    // 1333.3 high. Match 1 follows the height: 2048 / 1334 is about 1.535, which makes the width
    // about 1000.5.
    const Case cases[] = {
        {1080, 1920, 0, 1.44f, {750, 1920 / 1.44f}},
        {1080, 2160, 0, 1.44f, {750, 1500}},
        {750, 1334, 0, 1, {750, 1334}},
        {1536, 2048, 1, 2048 / 1334.0f, {1536 / (2048 / 1334.0f), 1334}},
    };
    for (const Case& c : cases) {
        testing::UiWorld ui(c.width, c.height, {750, 1334});
        ui.canvasObject->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);
        GameObject* full = ui.Make("Full", nullptr, {0, 0});
        // With a size of zero, anchors on opposite corners make the child exactly as large as its
        // parent.
        full->Transform().SetAnchors({0, 0}, {1, 1});
        ui.Frame();

        RectTransform& rt = ui.canvasObject->Transform();
        EXPECT_NEAR(rt.LocalScale().x, c.scale, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(rt.Size().x, c.size.x, 1e-2) << c.width << "x" << c.height;
        EXPECT_NEAR(rt.Size().y, c.size.y, 1e-2) << c.width << "x" << c.height;
        // A stretched child reaches the screen's corners.
        Vector2 corners[4];
        full->Transform().GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 1e-2);
        EXPECT_NEAR(corners[0].y, 0, 1e-2);
        EXPECT_NEAR(corners[2].x, c.width, 1e-2);
        EXPECT_NEAR(corners[2].y, c.height, 1e-2);
    }
}

TEST(CanvasScalerTest, BlendAndExpandModes) {
    testing::UiWorld ui;
    CanvasScaler& s = *ui.Make("Scaler", nullptr, {1, 1})->AddComponent<CanvasScaler>();
    s.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    s.SetReferenceResolution({750, 1334});
    s.SetMatchWidthOrHeight(0.5f);
    // Halfway in log space between 2 (width) and 1 (height).
    EXPECT_NEAR(s.ComputeScaleFactor({1500, 1334}, 96), std::sqrt(2.0f), 1e-4);
    // The screen is 1500 / 750 = 2 times the reference width and 1334 / 1334 = 1 times its height;
    // Expand takes the smaller ratio and Shrink the larger.
    s.SetScreenMatchMode(ScreenMatchMode::Expand);
    EXPECT_NEAR(s.ComputeScaleFactor({1500, 1334}, 96), 1, 1e-5);
    s.SetScreenMatchMode(ScreenMatchMode::Shrink);
    EXPECT_NEAR(s.ComputeScaleFactor({1500, 1334}, 96), 2, 1e-5);
    s.SetUiScaleMode(ScaleMode::ConstantPixelSize);
    // In constant mode this factor is returned as it is, and the screen size no longer matters.
    s.SetScaleFactor(3);
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1500, 1334}, 96), 3);
}

}  // namespace
}  // namespace tessaly
