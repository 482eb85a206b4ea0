// Start-up cost: the whole player process up to its first drawn frame of the first screen,
// headless and in a window (with the child's CPU time and peak resident memory), and the same
// start-up inside this process.
//
// The process benchmarks time the whole run, from spawning the player to its exit (shutting
// down included); the counter to_frame_ms is the part up to the first screen's first frame,
// which the player stamps with --first-frame-stamp.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the player to its end once per iteration, a fresh data folder each time. Reports the
// child's CPU time (user and system, the benchmark's own CPU column is only this process
// waiting) and its peak resident memory.
void RunPlayer(benchmark::State& state, const char* tag, std::vector<std::string> options) {
    std::filesystem::path data = FreshDataFolder(tag);
    const std::string stamp = data.string() + ".stamp";
    std::vector<std::string> args{TESSALY_PLAYER_PATH, "--data-dir", data.string(),
                                  "--first-frame-stamp", stamp};
    args.insert(args.end(), options.begin(), options.end());
    for (std::string& a : args)
        if (size_t at = a.find("{data}"); at != std::string::npos) a.replace(at, 6, data.string());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    long peakKb = 0;
    double childCpuMs = 0;
    double toFrameMs = 0;
    int stamped = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::remove(stamp);
        const long long spawned = MonotonicNs();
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
        auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        childCpuMs += ms(usage.ru_utime) + ms(usage.ru_stime);
        long long shown = 0;
        if (std::ifstream(stamp) >> shown) {
            toFrameMs += static_cast<double>(shown - spawned) / 1e6;
            ++stamped;
        }
    }
    // Only runs that reached the first screen stamp it (the empty window frame never does).
    if (stamped > 0) state.counters["to_frame_ms"] = toFrameMs / stamped;
    std::filesystem::remove(stamp);
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(data);
}

// The player headless for one frame: start-up waits for the packs, so the first frame already
// shows the level-select screen. Headless frames are drawn only when a picture is asked for,
// so the screenshot makes it draw that frame; writing the JPG is counted too.
void BM_ProcessToFirstFrame(benchmark::State& state) {
    RunPlayer(state, "process",
              {"--headless", "--frames", "1", "--screenshot", "{data}/first-frame.jpg"});
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same in a window; skipped without a display. A window runs frames while the packs
// load, so its first frame is still empty: the script runs frames until the first screen is
// open and the frame that draws and shows it.
void BM_WindowToFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string script =
        (std::filesystem::temp_directory_path() /
         ("tessaly-bench-window-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::ofstream(script) << "wait-started\n";
    RunPlayer(state, "window", {"--script", script});
    std::filesystem::remove(script);
}

// The window's very first frame, drawn before the packs are in (empty but for the clear).
void BM_WindowToEmptyFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    RunPlayer(state, "window-empty", {"--frames", "1"});
}
BENCHMARK(BM_WindowToEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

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
