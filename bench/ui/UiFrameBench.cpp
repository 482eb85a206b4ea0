// One UI frame at the reference phone size with the software renderer: 300 elements (images
// in every draw mode, texts, a layout group and a masked scroll view).

#include <benchmark/benchmark.h>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace tessaly {
namespace {

std::shared_ptr<Sprite> Picture() {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(i * 7);
        px[i + 1] = static_cast<uint8_t>(i * 3);
        px[i + 2] = 200;
        px[i + 3] = 255;
    }
    auto s = Sprite::FromPixels("Bench", 64, 64, std::move(px));
    s->SetBorder({16, 16, 16, 16});
    return s;
}

void BuildScene(GameObject* canvas, const std::shared_ptr<Sprite>& picture) {
    int made = 0;
    // 120 images in a grid, all draw modes.
    GameObject* grid = GameObject::Create("Grid", canvas);
    grid->Transform().SetAnchors({0, 0.35f}, {1, 1});
    grid->Transform().SetSizeDelta({0, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({60, 60});
    layout->SetSpacing({2, 2});
    for (int i = 0; i < 120; ++i, ++made) {
        auto* image = GameObject::Create("Cell", grid)->AddComponent<Image>();
        image->SetSprite(picture);
        image->SetType(static_cast<ImageType>(i % 4));
        image->SetFillMethod(static_cast<FillMethod>(i % 5));
        image->SetFillAmount(0.3f + 0.005f * static_cast<float>(i));
    }
    // 80 texts over a faded group.
    GameObject* group = GameObject::Create("Texts", canvas);
    group->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    group->Transform().SetSizeDelta({750, 400});
    for (int i = 0; i < 80; ++i, ++made) {
        GameObject* go = GameObject::Create("Label", group);
        go->Transform().SetSizeDelta({170, 40});
        go->Transform().SetAnchoredPosition({-280.0f + 185 * (i % 4), 180.0f - 22 * (i / 4)});
        auto* text = go->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText("Label number " + std::to_string(i));
    }
    // A masked scroll list of 100 rows.
    GameObject* view = GameObject::Create("View", canvas);
    view->Transform().SetSizeDelta({600, 300});
    view->Transform().SetAnchoredPosition({0, -480});
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetSizeDelta({600, 4000});
    content->Transform().SetAnchoredPosition({0, -1500});
    content->AddComponent<VerticalLayoutGroup>()->SetSpacing(4);
    for (int i = 0; i < 100 && made < 300; ++i, ++made) {
        auto* row = GameObject::Create("Row", content)->AddComponent<Image>();
        row->SetColor(Color(0.2f + 0.008f * static_cast<float>(i), 0.5f, 0.7f, 1));
    }
}

void BM_UiFrame300(benchmark::State& state) {
    Screen::Set(750, 1334, 326);
    World world;
    RegisterUiTypes();
    UiSystem::Install(world);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto picture = Picture();
    BuildScene(canvas, picture);
    auto renderer = CreateOffscreenRenderer(750, 1334);
    UiSystem::SetRenderer(renderer.get());
    world.Step(1.0 / 60);  // first frame makes textures and text pictures
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetLabel("300 elements, 750x1334, software renderer; time is per frame");
    UiSystem::SetRenderer(nullptr);
    renderer.reset();
    Fonts::Shutdown();
}
BENCHMARK(BM_UiFrame300)->Unit(benchmark::kMillisecond);

// Layout and hit testing alone, without drawing.
void BM_UiLayoutPass300(benchmark::State& state) {
    Screen::Set(750, 1334, 326);
    World world;
    RegisterUiTypes();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    BuildScene(canvas, Picture());
    for (auto _ : state) UiSystem::UpdateLayout();
    Fonts::Shutdown();
}
BENCHMARK(BM_UiLayoutPass300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
