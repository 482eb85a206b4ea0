// Start-up cost, headless: the whole player process up to its first drawn frame of the first
// screen (with its peak resident memory), and the same start-up inside this process.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"

extern char** environ;

namespace tessaly {
namespace {

std::filesystem::path FreshDataFolder(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tessaly-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The player headless for two frames: start-up waits for the packs, so the first frame already
// draws the level-select screen. Reports the child's peak resident memory.
void BM_ProcessToFirstFrame(benchmark::State& state) {
    std::filesystem::path data = FreshDataFolder("process");
    std::string dataArg = data.string();
    std::vector<std::string> args{TESSALY_PLAYER_PATH, "--headless", "--frames", "1",
                                  "--data-dir",        dataArg};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    long peakKb = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the player");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the player failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// GameEntry in this process up to the first frame drawn offscreen with the first screen.
void BM_StartupInProcess(benchmark::State& state) {
    Log::SetEcho(false);
    std::filesystem::path data = FreshDataFolder("inprocess");
    Platform::SetHeadless(true);
    Platform::SetAssetPath(TESSALY_ASSETS_DIR);
    Screen::Set(450, 800, 96);
    NullAudioBackend::Install();
    std::unique_ptr<Renderer> renderer = CreateOffscreenRenderer(450, 800);
    int frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        Platform::SetDataPath(data.string());
        GameDataManager::Reset();
        AssetBundleManager::ClearLoadErrors();
        auto world = std::make_unique<World>();
        UiSystem::Install(*world);
        UiSystem::SetRenderer(renderer.get());
        GameEntry(*world);
        frames = 0;
        do {
            world->Step(1.0 / 60);
            ++frames;
        } while (!(GameManager::Instance() && GameManager::Instance()->Started()) && frames < 600);
        world->Step(1.0 / 60);  // the first frame that draws the opened screen
        UiSystem::SetRenderer(nullptr);
        world.reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames"] = frames + 1;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
