// A desktop window resized while a level plays: the game refits to the new shape as if it had
// started at it, and a tap lands on what shows under the pointer.

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Renderer.h"
#include "screens/SystemButton.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/levels/ScreenShapes.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

// The phone shape every run starts at, and shapes to resize it to: a taller phone (whose top
// bar and bag sit lower and higher), a desktop window and a squarer one.
constexpr Shape kStart{450, 800};
const Shape kShapes[] = {{540, 1170}, {1280, 720}, {600, 800}};

// The opening in the dormitory (0), the portrait dialogue (4), the phone (11) and a puzzle on
// a reference-sized background (1).
const int kLevels[] = {0, 4, 11, 1};

class WindowResizeTest : public LevelPlayTest {
protected:
    // What the player does when the window changes size: the new screen, then the refit.
    static void Resize(Shape s) {
        Screen::Set(s.w, s.h, 96);
        UIRoot::Instance()->Refit();
    }
    static std::vector<uint8_t> Draw() {
        std::unique_ptr<Renderer> renderer =
            CreateOffscreenRenderer(Screen::Width(), Screen::Height());
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return {};
        UiSystem::UpdateLayout();
        UiSystem::DrawFrame(*renderer);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
        return pixels;
    }
    static size_t PixelsDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return a.size() + b.size();
        size_t differ = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 4)
            differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return differ;
    }
    // The game as a first run leaves it: no saved files, nothing booted.
    void StartOver() {
        m_World.reset();
        m_Level = nullptr;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            std::filesystem::remove_all(entry.path());
        GameDataManager::Reset();
    }
};

class ResizeToShapeTest : public WindowResizeTest,
                          public ::testing::WithParamInterface<std::tuple<Shape, int>> {};

// Resized while the level opens (the top bar and the bag still sliding in) and then played on,
// the frame is the one a game started at the new shape shows, pixel for pixel.
TEST_P(ResizeToShapeTest, ShowsWhatAStartAtThatShapeShows) {
    const Shape shape = std::get<0>(GetParam());
    const int level = std::get<1>(GetParam());
    Screen::Set(shape.w, shape.h, 96);
    ASSERT_NE(Start<LevelBase>(level), nullptr);
    Wait(1.5);
    const std::vector<uint8_t> started = Draw();

    StartOver();
    Screen::Set(kStart.w, kStart.h, 96);
    ASSERT_NE(Start<LevelBase>(level), nullptr);
    Resize(shape);
    Wait(1.5);
    EXPECT_EQ(PixelsDiffering(Draw(), started), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResizeToShapeTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kLevels)),
                         LevelAtShapeName);

// A window taken to another shape and back shows the same pixels as before.
TEST_F(WindowResizeTest, ResizedBackShowsTheSameFrame) {
    Screen::Set(kStart.w, kStart.h, 96);
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    Wait(1.5);
    const std::vector<uint8_t> before = Draw();
    for (const Shape& shape : kShapes) {
        Resize(shape);
        Draw();
        Resize(kStart);
        EXPECT_EQ(PixelsDiffering(Draw(), before), 0u) << "after " << shape.w << "x" << shape.h;
    }
}

// After a resize, a tap where the drawer now shows (where a start at that shape shows it) takes
// its spoon; the floating button stays inside the new screen.
TEST_F(WindowResizeTest, ATapAfterTheResizeLandsOnTheSceneObject) {
    const Shape wide{1280, 720};
    Screen::Set(wide.w, wide.h, 96);
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    Wait(1.0);
    const Rect drawer = ScreenRectOf(Scene("Table/Drawer")->Transform());

    StartOver();
    Screen::Set(kStart.w, kStart.h, 96);
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    Wait(1.0);
    Resize(wide);
    const Rect now = ScreenRectOf(Scene("Table/Drawer")->Transform());
    EXPECT_NEAR(now.x, drawer.x, 0.5f);
    EXPECT_NEAR(now.y, drawer.y, 0.5f);
    EXPECT_NEAR(now.width, drawer.width, 0.5f);
    EXPECT_NEAR(now.height, drawer.height, 0.5f);
    TapAt(drawer.center());
    Wait(0.7);
    EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L4Spoon"});

    // The floating button (of the levels that show it) dragged to the far right of the wide
    // window, then the window made a phone again: it is pulled back inside.
    auto* button = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    ASSERT_NE(button, nullptr);
    button->Transform().SetAnchoredPosition({1100, 0});
    ASSERT_TRUE(Inside(ScreenRectOf(button->Transform()), ScreenRect(), 1));
    Resize(kStart);
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Inside(ScreenRectOf(button->Transform()), ScreenRect(), 1));
}

}  // namespace
}  // namespace tessaly::testing
