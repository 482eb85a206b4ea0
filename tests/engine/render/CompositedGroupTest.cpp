// A composited group fades its subtree as one picture: a half-faded figure shows what is under
// it, but not its own face under its eyes. Without the flag, or on a renderer without layers,
// each piece fades on its own, as before.

#include <gtest/gtest.h>

#include <array>

#include "engine/assets/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

std::shared_ptr<Sprite> Plain(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return Sprite::FromPixels("Plain", 8, 8, std::move(px));
}

// Draws through the inner renderer but has no layers of its own.
class NoLayers final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    bool BeginLayer(const Rect&) override { return false; }
};

// A blue background, and over it a figure at half alpha: a white face and black eyes on it, the
// eyes' box inside the face's.
class CompositedGroupTest : public ::testing::Test {
protected:
    CompositedGroupTest() : m_Offscreen(CreateOffscreenRenderer(200, 100)) {
        m_Ui.MakeImage("Background", nullptr, {200, 100})->SetSprite(Plain(0, 0, 255));
        m_Figure = m_Ui.Make("Figure", nullptr, {80, 80});
        m_Group = m_Figure->AddComponent<CanvasGroup>();
        m_Group->SetAlpha(0.5f);
        m_Figure->AddComponent<Image>()->SetSprite(Plain(255, 255, 255));
        m_Ui.MakeImage("Eyes", m_Figure, {40, 20}, {0, 10})->SetSprite(Plain(0, 0, 0));
    }
    ~CompositedGroupTest() override { UiSystem::SetRenderer(nullptr); }

    // The pixel at a point from the screen's centre, drawn by renderer.
    std::array<int, 3> Drawn(Renderer& renderer, Vector2 fromCentre) {
        UiSystem::SetRenderer(&renderer);
        m_Ui.Frame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(px, w, h));
        const int x = w / 2 + static_cast<int>(fromCentre.x);
        const int y = h / 2 - static_cast<int>(fromCentre.y);
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    UiWorld m_Ui{200, 100};
    std::unique_ptr<Renderer> m_Offscreen;
    GameObject* m_Figure = nullptr;
    CanvasGroup* m_Group = nullptr;
};

void ExpectNear(std::array<int, 3> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 3) << "channel " << c;
}

TEST_F(CompositedGroupTest, AHalfFadedFigureShowsNoFaceUnderItsEyes) {
    m_Group->SetComposited(true);
    // The eyes at half over the blue alone; the face at half over the blue.
    ExpectNear(Drawn(*m_Offscreen, {0, 10}), {0, 0, 128});
    ExpectNear(Drawn(*m_Offscreen, {0, -25}), {128, 128, 255});
    ExpectNear(Drawn(*m_Offscreen, {90, 0}), {0, 0, 255});  // beside the figure
}

TEST_F(CompositedGroupTest, PiecesFadeOnTheirOwnWithoutTheFlagOrWithoutLayers) {
    // The eyes over the half-faded face: the face shows through them.
    ExpectNear(Drawn(*m_Offscreen, {0, 10}), {64, 64, 128});
    m_Group->SetComposited(true);
    NoLayers plain(*m_Offscreen);
    ExpectNear(Drawn(plain, {0, 10}), {64, 64, 128});
}

TEST_F(CompositedGroupTest, AWhollyShownOrHiddenGroupNeedsNoLayerAndAMaskStillCuts) {
    m_Group->SetComposited(true);
    m_Group->SetAlpha(1);
    ExpectNear(Drawn(*m_Offscreen, {0, 10}), {0, 0, 0});
    m_Group->SetAlpha(0);
    ExpectNear(Drawn(*m_Offscreen, {0, 10}), {0, 0, 255});
    // Under a mask that ends above the eyes, the layer keeps only what the mask lets through.
    m_Group->SetAlpha(0.5f);
    GameObject* mask = m_Ui.Make("Mask", nullptr, {200, 40}, {0, -30});
    mask->AddComponent<RectMask2D>();
    m_Figure->SetParent(mask, false);
    m_Figure->Transform().SetAnchoredPosition({0, 30});
    ExpectNear(Drawn(*m_Offscreen, {0, 10}), {0, 0, 255});
    ExpectNear(Drawn(*m_Offscreen, {0, -25}), {128, 128, 255});
}

}  // namespace
}  // namespace tessaly
