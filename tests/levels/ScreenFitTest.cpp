// An open level covers the whole screen at every window shape, not only the reference one's:
// its pictures are fitted to the full screen, so nothing of the level select shows around it.

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Renderer.h"
#include "levels/Level6.h"
#include "screens/Window_CW.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/levels/ScreenShapes.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

const Shape kShapes[] = {{540, 1170}, {600, 800}, {1280, 720}};

// The first scene of a level of each kind: the opening in the dormitory over a background
// (0), the portrait dialogue (4), the phone (11), puzzles on a reference-sized background (1)
// and on a wider one (36).
const int kLevels[] = {0, 4, 11, 1, 36};

class ScreenFitTest : public LevelPlayTest,
                      public ::testing::WithParamInterface<std::tuple<Shape, int>> {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        const Shape shape = std::get<0>(GetParam());
        Screen::Set(shape.w, shape.h, 96);
        m_Renderer = CreateOffscreenRenderer(shape.w, shape.h);
        ASSERT_NE(m_Renderer, nullptr);
    }
    std::vector<uint8_t> Draw() {
        UiSystem::UpdateLayout();
        UiSystem::DrawFrame(*m_Renderer);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(m_Renderer->ReadPixels(pixels, w, h));
        return pixels;
    }

    std::unique_ptr<Renderer> m_Renderer;
};

// The same frame, pixel for pixel, once the level select's own pictures (background, top bar,
// title, bottom buttons) are hidden: none of them shows beside, above or below the level.
TEST_P(ScreenFitTest, NothingOfTheLevelSelectShowsAroundTheLevel) {
    ASSERT_NE(Start<LevelBase>(std::get<1>(GetParam())), nullptr);
    Wait(1.5);  // the opening's first bubble, the bag and the top bar in place
    const std::vector<uint8_t> seen = Draw();
    RectTransform& select = m_Game->Transform();
    RectTransform* levels = m_Game->m_GameRoot.Get();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(m_Level->GetGameObject()->IsChildOf(levels->GetGameObject()));
    for (size_t i = 0; i < select.ChildCount(); ++i)
        if (select.GetChild(i) != levels) select.GetChild(i)->GetGameObject()->SetActive(false);
    const std::vector<uint8_t> levelOnly = Draw();
    ASSERT_EQ(seen.size(), levelOnly.size());
    size_t differ = 0;
    for (size_t i = 0; i < seen.size(); i += 4)
        differ += seen[i] != levelOnly[i] || seen[i + 1] != levelOnly[i + 1] ||
                  seen[i + 2] != levelOnly[i + 2];
    EXPECT_EQ(differ, 0u) << "pixels of the level select show";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kLevels)),
                         LevelAtShapeName);

// A scene object that lies on a spot of its picture stays on that spot as the picture is
// stretched to the screen: its centre is where the picture's own point under it is drawn, and an
// object that repaints a part of the picture (an opened door) covers that part exactly.
struct OnPicture {
    int level;
    const char* object;
    const char* picture;
    Vector2 at;  // the object's centre on the picture, in the picture's units at rest
    bool coversPart;
};
const OnPicture kOnPictures[] = {
    {26, "DoorNote", "Room", {-300, 190}, false},
    {26, "Computer", "Room", {240, -195}, false},
    {26, "Screen", "Room", {240, -195}, false},
    {26, "LockTarget", "Room", {-215, 30}, false},
    {26, "Skull", "Room", {352, 67}, false},
    {26, "DoorOpen", "Room", {-320, 100}, true},
    {26, "Lock/HalfKey", "Room", {-325, 30}, true},
    {17, "Space/SatelliteFire", "Space/Art", {5, 247}, false},
    {32, "Shine", "Park", {125, -266}, false},
    {41, "Stall", "Background", {-270, 40}, false},
    {41, "Crate", "Background", {60, 60}, false},
    {36, "Barrel", "Background", {327.5f, -353}, false},
    {40, "Role2Sit", "Background", {-115, 0}, false},
};

class OnPictureTest : public LevelPlayTest,
                      public ::testing::WithParamInterface<std::tuple<Shape, OnPicture>> {};

TEST_P(OnPictureTest, TheObjectStaysOnItsSpotOfThePicture) {
    const Shape shape = std::get<0>(GetParam());
    const OnPicture& o = std::get<1>(GetParam());
    Screen::Set(shape.w, shape.h, 96);
    ASSERT_NE(Start<LevelBase>(o.level), nullptr);
    UiSystem::UpdateLayout();
    GameObject* object = m_Level->GetGameObject()->Find(o.object);
    GameObject* picture = m_Level->GetGameObject()->Find(o.picture);
    ASSERT_TRUE(object && picture);
    const RectTransform& on = picture->Transform();
    const Rect drawn = ScreenRectOf(object->Transform());
    const Vector2 spot = RectTransformUtility::WorldToScreenPoint(on.TransformPoint(o.at));
    EXPECT_NEAR(drawn.x + drawn.width / 2, spot.x, 1);
    EXPECT_NEAR(drawn.y + drawn.height / 2, spot.y, 1);
    if (o.coversPart) {
        const Vector2 half = object->Transform().Size() * 0.5f;
        const Rect part = BoundsOf(
            {RectTransformUtility::WorldToScreenPoint(on.TransformPoint(o.at - half)),
             RectTransformUtility::WorldToScreenPoint(on.TransformPoint(o.at + half)), spot, spot});
        EXPECT_NEAR(drawn.width, part.width, 1);
        EXPECT_NEAR(drawn.height, part.height, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OnPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kOnPictures)),
                         [](const auto& info) {
                             const Shape s = std::get<0>(info.param);
                             const OnPicture& o = std::get<1>(info.param);
                             std::string object = o.object;
                             for (char& c : object)
                                 if (c == '/') c = '_';
                             return "L" + std::to_string(o.level) + "_" + object + "_" +
                                    ShapeName(s);
                         });

// The result's dim layer covers the screen too, so the result reads on one even shade.
class ResultFitTest : public LevelPlayTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ResultFitTest, TheResultDimCoversTheScreen) {
    Screen::Set(GetParam().w, GetParam().h, 96);
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    Wait(1);
    ASSERT_TRUE(TapScene("Table/Drawer", 0.7));
    ASSERT_TRUE(TapScene("Table/IceCream", 0.7));
    ASSERT_TRUE(UseItem("L4SpoonWithIceCream", "PipTarget"));
    ASSERT_TRUE(ExpectOneResult(20, 3).has_value());
    auto* result = WindowManager::Instance()->GetWindow<Window_Result>(WindowName::Window_Result);
    ASSERT_NE(result, nullptr);
    GameObject* dim = result->GetGameObject()->Find("Background");
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(Inside(ScreenRect(), ScreenRectOf(dim->Transform()), 1));
}

// So do the level card's and the confirmation dialog's, opened over the level select. (The
// card is folded away while a level plays, so its dim is measured in layout units.)
TEST_P(ResultFitTest, TheLevelCardAndTheDialogDimTheScreen) {
    Screen::Set(GetParam().w, GetParam().h, 96);
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    GameObject* cardDim = m_Game->GetGameObject()->Find("LevelInfo/Dim");
    ASSERT_NE(cardDim, nullptr);
    const Vector2 full = UIRoot::Instance()->m_FullScreenSize;
    EXPECT_NEAR(cardDim->Transform().Size().x, full.x, 0.5f);
    EXPECT_NEAR(cardDim->Transform().Size().y, full.y, 0.5f);
    auto* dialog = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
    ASSERT_NE(dialog, nullptr);
    GameObject* dialogDim = dialog->GetGameObject()->Find("Dim");
    ASSERT_NE(dialogDim, nullptr);
    EXPECT_TRUE(Inside(ScreenRect(), ScreenRectOf(dialogDim->Transform()), 1));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultFitTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return ShapeName(info.param); });

// What Level 3 parks beside the screen for a slide (the hot spring, the chapter banner) waits out
// of sight at every shape, opened at it or resized to it, and the hot spring covers the screen
// once it is in.
class ParkedFitTest : public LevelPlayTest,
                      public ::testing::WithParamInterface<std::tuple<Shape, bool>> {};

TEST_P(ParkedFitTest, LevelThreeParksOutOfSight) {
    const auto [shape, resized] = GetParam();
    if (!resized) Screen::Set(shape.w, shape.h, 96);
    ASSERT_NE(Start<LevelBase>(3), nullptr);
    if (resized) {
        Screen::Set(shape.w, shape.h, 96);
        UIRoot::Instance()->Refit();
    }
    UiSystem::UpdateLayout();
    for (const char* parked : {"BG6", "Notice"}) {
        GameObject* go = m_Level->GetGameObject()->Find(parked);
        ASSERT_NE(go, nullptr) << parked;
        EXPECT_EQ(SharedArea(ScreenRectOf(go->Transform()), ScreenRect()), 0) << parked;
    }
    GameObject* spring = m_Level->GetGameObject()->Find("BG6");
    EXPECT_NEAR(ScreenRectOf(spring->Transform()).width, static_cast<float>(Screen::Width()), 1);
}

// Level 6's notice banner waits left of the screen: out of sight at every shape, also after
// a resize, and it still slides in to stand on the screen.
TEST_P(ParkedFitTest, LevelSixParksItsBannerOutOfSight) {
    const auto [shape, resized] = GetParam();
    if (!resized) Screen::Set(shape.w, shape.h, 96);
    Level6* level = Start<Level6>(6);
    ASSERT_NE(level, nullptr);
    if (resized) {
        Screen::Set(shape.w, shape.h, 96);
        UIRoot::Instance()->Refit();
    }
    UiSystem::UpdateLayout();
    GameObject* banner = level->GetGameObject()->Find("Top/Notice");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(SharedArea(ScreenRectOf(banner->Transform()), ScreenRect()), 0);
    level->NoticeAppear("L6C0");
    Wait(0.6);
    UiSystem::UpdateLayout();
    EXPECT_GT(SharedArea(ScreenRectOf(banner->Transform()), ScreenRect()), 0) << "slides in";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParkedFitTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::Bool()),
                         [](const auto& info) {
                             const Shape s = std::get<0>(info.param);
                             return ShapeName(s) +
                                    (std::get<1>(info.param) ? "_resized" : "");
                         });

}  // namespace
}  // namespace tessaly::testing
