// An open level covers the whole screen at every window shape, not only the reference one's:
// its pictures are fitted to the full screen, so nothing of the level select shows around it.

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Renderer.h"
#include "screens/Window_CW.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

struct Shape {
    int w, h;
};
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
                         [](const auto& info) {
                             const Shape s = std::get<0>(info.param);
                             return "L" + std::to_string(std::get<1>(info.param)) + "_" +
                                    std::to_string(s.w) + "x" + std::to_string(s.h);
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

INSTANTIATE_TEST_SUITE_P(Shapes, ResultFitTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
}  // namespace tessaly::testing
