/*
 * Checks the UI root in two ways: the fitting arithmetic as a plain function over a table of
 * screens, and the live root built from its real template. The live tests step the world frame by
 * frame and look at the click effect, messages, notices and screen capture between steps. With
 * frames of 1/60 s, frame counts stand for durations, so changing an animation's length can move a
 * check to the wrong side of its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FileManager.h"
#include "tests/framework/ScreenFixture.h"

namespace tessaly {
namespace {

// One screen and the fit expected for it. The size is in reference units, and the scale is that
// size divided by the reference, axis by axis.
struct FitCase {
    const char* name;
    Vector2 screen;
    bool landscape;
    Vector2 size;
    Vector2 scale;
    float upPos;
    float downPos;
    bool matchWidth;
};

TEST(UIRootFitTest, FitsTheReferenceToTheScreen) {
    // For 1080x2160 the width gives 1080 / 750 = 1.44, so the height becomes 2160 / 1.44 = 1500
    // and its scale 1500 / 1334, about 1.124. For 1080x1920 the height gives 1920 / 1334, about
    // 1.439, so the width is about 750.4.
    const Vector2 reference{750, 1334};
    const FitCase cases[] = {
        // Taller than the reference: the width is matched and the height grows.
        {"1080x2160", {1080, 2160}, false, {750, 1500}, {1, 1500.0f / 1334}, 75, 35, true},
        // Ratio about 1.78, relatively wider than 750x1334: the height is matched.
        {"1080x1920",
         {1080, 1920},
         false,
         {1080 / (1920.0f / 1334), 1334},
         {(1080 / (1920.0f / 1334)) / 750, 1},
         0,
         0,
         false},
        // Landscape: the height is matched and the width grows; 16:9 is under the tall ratio.
        {"1920x1080",
         {1920, 1080},
         true,
         {1920 / (1080.0f / 1334), 1334},
         {(1920 / (1080.0f / 1334)) / 750, 1},
         0,
         0,
         false},
        // A landscape screen over 1.8 to 1 counts its width as the long side.
        {"2400x1080",
         {2400, 1080},
         true,
         {2400 / (1080.0f / 1334), 1334},
         {(2400 / (1080.0f / 1334)) / 750, 1},
         75,
         35,
         false},
        // Exactly the reference shape: the height is matched, nothing stretches.
        {"750x1334", {750, 1334}, false, {750, 1334}, {1, 1}, 0, 0, false},
    };
    // Sizes and scales come from float division and get a tolerance; the two offsets are compared
    // exactly.
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIRootFit fit = UIRoot::Fit(c.screen, reference, c.landscape);
        EXPECT_NEAR(fit.fullScreenSize.x, c.size.x, 0.01);
        EXPECT_NEAR(fit.fullScreenSize.y, c.size.y, 0.01);
        EXPECT_NEAR(fit.fullScreenScale.x, c.scale.x, 1e-4);
        EXPECT_NEAR(fit.fullScreenScale.y, c.scale.y, 1e-4);
        EXPECT_EQ(fit.upPos, c.upPos);
        EXPECT_EQ(fit.downPos, c.downPos);
        EXPECT_EQ(fit.matchWidth, c.matchWidth);
    }
}

class UIRootTest : public testing::ScreenFixture {
protected:
    // The screen size must be set before the base SetUp, which passes it on, and the text before
    // Start, which writes the Language table.
    void SetUp() override {
        m_ScreenWidth = 1080;
        m_ScreenHeight = 2160;
        ScreenFixture::SetUp();
        m_Texts["211"] = "Full";
        Start();
    }
    // The time scale and the pointer state are global and would otherwise leak into the next test.
    void TearDown() override {
        Time::SetTimeScale(1);
        Input::Reset();
        ScreenFixture::TearDown();
    }
};

TEST_F(UIRootTest, TheTemplateFitsA1080x2160Screen) {
    EXPECT_EQ(UIRoot::Instance(), m_Root);
    EXPECT_NEAR(m_Root->m_FullScreenSize.x, 750, 0.01);
    EXPECT_NEAR(m_Root->m_FullScreenSize.y, 1500, 0.01);
    EXPECT_NEAR(m_Root->m_FullScreenScale.y, 1.1244, 1e-3);
    EXPECT_EQ(m_Root->m_UpPos, 75);
    EXPECT_EQ(m_Root->m_DownPos, 35);
    // 1.44 is the screen width over the reference width, 1080 / 750.
    EXPECT_NEAR(m_Root->m_AdScale, 1.44, 1e-4);
    auto* scaler = m_Root->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // 0 stands for matching the width, as the fit demands on a screen this tall.
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 0);
    ASSERT_EQ(m_Root->m_WindowPanels.size(), 3u);
    for (const auto& panel : m_Root->m_WindowPanels) EXPECT_TRUE(panel);
    // The loading mask covers the whole screen and starts lifted.
    ASSERT_TRUE(m_Root->m_LoadingBG);
    EXPECT_NEAR(m_Root->m_LoadingBG->Transform().Size().y, 1500, 0.01);
    EXPECT_FALSE(m_Root->InputBlocked());
    m_Root->ShowLoading();
    EXPECT_TRUE(m_Root->InputBlocked());
    m_Root->HideLoading();
    EXPECT_FALSE(m_Root->InputBlocked());
}

TEST_F(UIRootTest, ClickEffectPlaysFullyWhileTimeStands) {
    RectTransform* effect = m_Root->m_ClickEffectTrans.Get();
    ASSERT_NE(effect, nullptr);
    // Frames still advance real time by 1/60 s each, so an effect driven by game time would stay
    // at its start.
    Time::SetTimeScale(0);
    Input::FeedPointer({300, 400}, true);
    Frames(1);
    EXPECT_NEAR(effect->Position().x, 300, 0.01);
    EXPECT_NEAR(effect->Position().y, 400, 0.01);
    Input::FeedPointer({300, 400}, false);
    // Half a second after the release the effect is still growing; 40 frames later, about 1.2 s
    // after the press, it is complete.
    Frames(30);
    EXPECT_GT(effect->LocalScale().x, 0);
    EXPECT_LT(effect->LocalScale().x, 1);
    Frames(40);
    EXPECT_FLOAT_EQ(effect->LocalScale().x, 1);
    // Back to the template's clear image by the end.
    EXPECT_NEAR(effect->GetComponent<Image>()->GetColor().a, 0, 1e-4);
}

TEST_F(UIRootTest, ASecondFloatRestartsTheMessage) {
    Text* label = m_Root->m_FloatText.Get();
    ASSERT_NE(label, nullptr);
    // Read before any message is shown, because the second one must start again from this height.
    float startY = label->Transform().AnchoredPosition().y;
    m_Root->ShowFloat("first");
    Frames(90);  // 1.5 s: risen and fading
    EXPECT_GT(label->Transform().AnchoredPosition().y, startY + 100);
    EXPECT_LT(label->GetColor().a, 1);
    m_Root->ShowFloat(LanguageID::TxtFullBattery);
    EXPECT_EQ(label->GetText(), "Full");
    // One frame later the label is near its start and opaque. Had the first animation kept
    // running, it would still be over 100 units up and partly faded.
    Frames(1);
    EXPECT_LT(label->Transform().AnchoredPosition().y, startY + 10);
    EXPECT_FLOAT_EQ(label->GetColor().a, 1);
    Frames(130);
    EXPECT_NEAR(label->Transform().AnchoredPosition().y, 200, 0.01);
    EXPECT_NEAR(label->GetColor().a, 0, 1e-4);
}

TEST_F(UIRootTest, ASecondTopNoticeReplacesTheFirstForItsFullTime) {
    GameObject* top = m_Root->m_TopBG->GetGameObject();
    m_Root->ShowTop("one");
    EXPECT_TRUE(top->ActiveSelf());
    Frames(120);  // 2 s
    m_Root->ShowTop("two");
    EXPECT_EQ(m_Root->m_TopText->GetText(), "two");
    // A hide still pending from the first notice would have struck by now.
    Frames(150);  // 4.5 s after the first, 2.5 s after the second
    EXPECT_TRUE(top->ActiveSelf());
    // 190 frames after the second notice, about 3.2 s, it must be gone; together with the check
    // above this puts its duration between 2.5 s and that.
    Frames(40);
    EXPECT_FALSE(top->ActiveSelf());
    EXPECT_FALSE(m_Root->m_TopText->GetGameObject()->ActiveSelf());
}

TEST_F(UIRootTest, CaptureShareRunsTheCallbackOnceTheFileExists) {
    // Supplies a made-up 4x4 picture of 64 bytes, four per pixel, so no real window is needed.
    ScreenCapture capture(m_World, [](std::vector<uint8_t>& rgba, int& w, int& h) {
        w = h = 4;
        rgba.assign(4 * 4 * 4, 200);
        return true;
    });
    std::filesystem::path file = FileManager::PathOf("ScreenShot.jpg");
    int calls = 0;
    bool existedAtCall = false;
    // The file is looked for inside the callback, since a look afterwards could not tell which
    // came first. The lambda holds references to locals, which stay alive through the frames
    // below.
    m_Root->CaptureShare([&] {
        ++calls;
        existedAtCall = std::filesystem::exists(file);
    });
    // The first frame writes the file and the second runs the callback; the three extra frames
    // show that it is not repeated.
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(existedAtCall);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tessaly
