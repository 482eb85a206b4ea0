// Frames of the game's own screens on the built packs, drawn by the software renderer as the
// headless player draws them: the level select, Level 0 mid-dialogue with the chat record
// showing, and Level 1 with the bag open, each at the phone's 750x1334 and at the player's
// default 450x800 window. Each screen is reached by a script, as a player would tap it, and
// then held still (frames of no time at all, not even real time) so every measured frame draws
// the same picture.
//
// TESSALY_BENCH_SHOTS=DIR writes each screen as it is measured to DIR/<screen>-<w>x<h>.png.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "app/ScriptRunner.h"
#include "app/WorldScriptHost.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/FileManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// The opening taps every route shares: the level-select screen, a level's card, its start.
const char* const kLevelSelect = R"(
frames 2
wait 1
)";

// Level 0 through the dormitory opening and five lines of the ticket office: the portrait
// dialogue with its record of the lines read.
const char* const kLevel0MidDialogue = R"(
frames 2
wait 1
tap Page0/Button0
wait 1
tap Card/Start
wait 2
tap DormitoryChat(Clone)/Click
wait 0.6
tap DormitoryChat(Clone)/Click
wait 0.6
tap DormitoryChat(Clone)/Click
wait 0.6
tap DormitoryChat(Clone)/Click
wait 4.1
tap SetPaintingChat(Clone)/ClickTrigger
wait 0.8
tap SetPaintingChat(Clone)/ClickTrigger
wait 0.8
tap SetPaintingChat(Clone)/ClickTrigger
wait 0.8
tap SetPaintingChat(Clone)/ClickTrigger
wait 2.5
)";

// Level 1 (unlocked by the saved level) with an item picked up and the bag open.
const char* const kLevel1Bag = R"(
frames 2
wait 1
tap Page0/Button1
wait 1
tap Card/Start
wait 2
tap L1(Clone)/Table/Drawer
wait 1
)";

// Passes drawing on to the offscreen renderer and counts what a frame asked of it: rectangles
// and the pixels they cover on the screen, and triangles.
class CountingRenderer final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    void DrawTriangles(const Sprite* picture, const UiVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        m_Counting.triangles += indexCount / 3;
        ForwardingRenderer::DrawTriangles(picture, vertices, vertexCount, indices, indexCount);
    }
    void DrawRect(const Sprite* picture, const UiRect& rect) override {
        ++m_Counting.rects;
        const Rect& r = rect.screen;
        float w = std::min(r.xMax(), static_cast<float>(Width())) - std::max(r.xMin(), 0.0f);
        float h = std::min(r.yMax(), static_cast<float>(Height())) - std::max(r.yMin(), 0.0f);
        if (w > 0 && h > 0) m_Counting.pixels += static_cast<double>(w) * h;
        ForwardingRenderer::DrawRect(picture, rect);
    }
    void Present() override {
        ForwardingRenderer::Present();
        m_Shown = m_Counting;
        m_Counting = {};
    }

    // In the last frame presented.
    int Rects() const { return m_Shown.rects; }
    int Triangles() const { return m_Shown.triangles; }
    double Pixels() const { return m_Shown.pixels; }

private:
    struct Counts {
        int rects = 0, triangles = 0;
        double pixels = 0;
    };
    Counts m_Counting, m_Shown;
};

// The game booted headless into a fresh data folder and brought to a screen by a script.
class GameScreen {
public:
    GameScreen(int width, int height, const std::string& savedLevel, const char* script) {
        Log::SetEcho(false);
        m_Data =
            fs::temp_directory_path() / ("tessaly-bench-screens-" + std::to_string(::getpid()));
        fs::remove_all(m_Data);
        fs::create_directories(m_Data);
        Platform::Reset();
        Platform::SetHeadless(true);
        Platform::SetDataPath(m_Data.string());
        Platform::SetAssetPath(TESSALY_ASSETS_DIR);
        FileManager::SetDataFolder(m_Data);  // GameEntry sets it too, after the saving below
        GameDataManager::Reset();
        AssetBundleManager::ClearLoadErrors();
        if (!savedLevel.empty()) {
            GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                              savedLevel);
            GameDataManager::Reset();
        }
        Screen::Set(width, height, 96);
        NullAudioBackend::Install();
        m_Renderer = std::make_unique<CountingRenderer>(CreateOffscreenRenderer(width, height));
        m_World = std::make_unique<World>();
        UiSystem::Install(*m_World);
        UiSystem::SetRenderer(m_Renderer.get());
        GameEntry(*m_World);
        WorldScriptHost host(*m_World);
        ScriptResult r = ScriptRunner::Run(script, host);
        m_Ok = r.code == ScriptResult::Code::Next && GameManager::Instance() &&
               GameManager::Instance()->Started();
        m_Error = r.message;
        host.StepFrame();
    }
    ~GameScreen() {
        UiSystem::SetRenderer(nullptr);
        m_World.reset();
        m_Renderer.reset();
        Platform::Reset();
        fs::remove_all(m_Data);
    }

    bool Ok() const { return m_Ok; }
    const CountingRenderer& Drawn() const { return *m_Renderer; }
    const std::string& Error() const { return m_Error; }
    void Frame() { m_World->Step(0); }

    // The frame drawn last, as a PNG in TESSALY_BENCH_SHOTS (when set).
    void Keep(const std::string& name) {
        const char* dir = std::getenv("TESSALY_BENCH_SHOTS");
        if (!dir || !*dir) return;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!m_Renderer->ReadPixels(rgba, w, h)) return;
        std::string file =
            (fs::path(dir) / (name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                .string();
        ScreenCapture::WriteImage(file, rgba, w, h);
    }

private:
    fs::path m_Data;
    std::unique_ptr<CountingRenderer> m_Renderer;
    std::unique_ptr<World> m_World;
    bool m_Ok = false;
    std::string m_Error;
};

void RunScreen(benchmark::State& state, const char* name, const std::string& savedLevel,
               const char* script) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    GameScreen screen(width, height, savedLevel, script);
    if (!screen.Ok()) {
        state.SkipWithError(("the screen was not reached: " + screen.Error()).c_str());
        return;
    }
    screen.Keep(name);
    for (auto _ : state) screen.Frame();
    // What the last frame drew: its cost should follow the pixels.
    state.counters["rect_Mpx"] = screen.Drawn().Pixels() / 1e6;
    state.counters["rects"] = screen.Drawn().Rects();
    state.counters["triangles"] = screen.Drawn().Triangles();
    state.SetLabel(std::string(name) + ", software renderer; time is per frame");
}

void BM_LevelSelect(benchmark::State& state) {
    RunScreen(state, "level-select", "", kLevelSelect);
}
void BM_Level0MidDialogue(benchmark::State& state) {
    RunScreen(state, "level0-dialogue", "", kLevel0MidDialogue);
}
void BM_Level1Bag(benchmark::State& state) {
    RunScreen(state, "level1-bag", "1", kLevel1Bag);
}

// The phone's screen and the player's default window. A fixed count of frames boots the game
// once per benchmark: a game booted again in the same process starts from the singletons the
// first one left (the network time already known), so every run must see the same boot.
void ScreenSizes(benchmark::internal::Benchmark* b) {
    b->Args({750, 1334})->Args({450, 800})->Iterations(200)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LevelSelect)->Apply(ScreenSizes);
BENCHMARK(BM_Level0MidDialogue)->Apply(ScreenSizes);
BENCHMARK(BM_Level1Bag)->Apply(ScreenSizes);

}  // namespace
}  // namespace tessaly
