// UI frames at the reference phone size with the software renderer: 300 elements (images in
// every draw mode, texts, a layout group and a masked scroll view), and series of 10 to 3,000
// pictures, texts and masked record rows, to show what the cost of a frame grows with.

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
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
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

// A canvas on a 750x1334 screen drawn by the software renderer.
struct UiBench {
    UiBench() {
        Screen::Set(750, 1334, 326);
        RegisterUiTypes();
        UiSystem::Install(world);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        renderer = CreateOffscreenRenderer(750, 1334);
        UiSystem::SetRenderer(renderer.get());
    }
    ~UiBench() {
        UiSystem::SetRenderer(nullptr);
        renderer.reset();
        Fonts::Shutdown();
    }
    void Frame() { world.Step(1.0 / 60); }
    // The first frame makes the textures and the text pictures; the measured ones reuse them.
    void Measure(benchmark::State& state, const std::string& label) {
        Frame();
        for (auto _ : state) Frame();
        state.SetLabel(label + ", 750x1334, software renderer; time is per frame");
    }

    World world;
    GameObject* canvas = nullptr;
    std::unique_ptr<Renderer> renderer;
};

void BM_UiFrame300(benchmark::State& state) {
    UiBench bench;
    auto picture = Picture();
    BuildScene(bench.canvas, picture);
    bench.Measure(state, "300 elements");
}
BENCHMARK(BM_UiFrame300)->Unit(benchmark::kMillisecond);

// A whole layout of the 300 elements from scratch, without drawing.
void BM_UiLayoutPass300(benchmark::State& state) {
    Screen::Set(750, 1334, 326);
    World world;
    RegisterUiTypes();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    BuildScene(canvas, Picture());
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->Transform());
    Fonts::Shutdown();
}
BENCHMARK(BM_UiLayoutPass300)->Unit(benchmark::kMicrosecond);

// Where the i-th of many small elements goes: rows of ten across the screen, wrapping round to
// the top, so every one of them is on the screen.
Vector2 SpreadOut(int i, Vector2 size) {
    const int column = i % 10, row = (i / 10) % 30;
    return {-337.5f + 75.0f * column + (i / 300) * 3.0f, 640.0f - 44.0f * row - size.y / 2};
}

void BM_Pictures(benchmark::State& state) {
    UiBench bench;
    auto picture = Picture();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Picture", bench.canvas);
        go->Transform().SetSizeDelta({64, 40});
        go->Transform().SetAnchoredPosition(SpreadOut(i, {64, 40}));
        go->AddComponent<Image>()->SetSprite(picture);
    }
    bench.Measure(state, std::to_string(n) + " pictures of 64x40 on the screen");
}
BENCHMARK(BM_Pictures)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_Texts(benchmark::State& state) {
    UiBench bench;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Label", bench.canvas);
        go->Transform().SetSizeDelta({72, 40});
        go->Transform().SetAnchoredPosition(SpreadOut(i, {72, 40}));
        auto* text = go->AddComponent<Text>();
        text->SetFontSize(18);
        text->SetText("Text " + std::to_string(i));
    }
    bench.Measure(state, std::to_string(n) + " texts on the screen");
}
BENCHMARK(BM_Texts)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// A chat record: rows of a bubble and its text in a laid-out column inside a 600x300 mask,
// scrolled to its middle, so about seven rows show whatever the number of rows.
void BM_MaskedRows(benchmark::State& state) {
    UiBench bench;
    auto picture = Picture();
    const int n = static_cast<int>(state.range(0));
    GameObject* view = GameObject::Create("View", bench.canvas);
    view->Transform().SetSizeDelta({600, 300});
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetSizeDelta({600, 44.0f * static_cast<float>(n)});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildForceExpandHeight(false);
    for (int i = 0; i < n; ++i) {
        GameObject* row = GameObject::Create("Row", content);
        row->Transform().SetSizeDelta({600, 40});
        auto* bubble = row->AddComponent<Image>();
        bubble->SetSprite(picture);
        bubble->SetType(ImageType::Sliced);
        auto* element = row->AddComponent<LayoutElement>();
        element->SetPreferredHeight(40);
        GameObject* label = GameObject::Create("Text", row);
        label->Transform().SetAnchors({0, 0}, {1, 1});
        label->Transform().SetSizeDelta({-24, 0});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(20);
        text->SetText("Line " + std::to_string(i) + " of the record");
    }
    bench.Measure(state, std::to_string(n) + " record rows under a mask, 7 showing");
}
BENCHMARK(BM_MaskedRows)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
