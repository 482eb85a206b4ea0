// Start-up cost of the packs: the manifest, then the five packs opened on workers and moved by
// the frame step, as the game's start does it; and decoding every picture and clip once.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/core/World.h"
#include "framework/AssetBundleManager.h"

namespace tessaly {
namespace {

double PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

void LoadAll(World& world, AssetBundleManager*& manager) {
    manager = AssetBundleManager::Instance();
    manager->Init();
    for (int i = 0; i < kAssetBundleCount; ++i)
        manager->LoadAssetBundleAsync(static_cast<AssetBundleNames>(i));
    // Each frame comes once the workers have read what was asked, so the frames counted are
    // the ones that move packs along, not idle ones spun while the workers read.
    while (manager->IsLoadAseetBundle()) {
        manager->WaitForPendingRequests();
        world.Step(1.0 / 60);
    }
}

void BM_LoadAllPacks(benchmark::State& state) {
    AssetBundleManager::SetAssetFolder(TESSALY_ASSET_DIR);
    int64_t frames = 0;
    for (auto _ : state) {
        World world;
        AssetBundleManager* manager = nullptr;
        const uint64_t before = world.FrameCount();
        LoadAll(world, manager);
        frames += static_cast<int64_t>(world.FrameCount() - before);
        benchmark::DoNotOptimize(manager);
    }
    state.counters["frames_to_load"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_kB"] = PeakRssKb();
    state.counters["load_errors"] = static_cast<double>(AssetBundleManager::LoadErrors().size());
}
BENCHMARK(BM_LoadAllPacks)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryAsset(benchmark::State& state) {
    AssetBundleManager::SetAssetFolder(TESSALY_ASSET_DIR);
    int64_t assets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        AssetBundleManager* manager = nullptr;
        LoadAll(world, manager);
        state.ResumeTiming();
        for (int i = 0; i < kAssetBundleCount; ++i) {
            LoadedAssetBundle loaded;
            if (!manager->GetLoadedAssetBundle(static_cast<AssetBundleNames>(i), loaded) ||
                !loaded.m_AssetBundle)
                continue;
            for (const auto& [name, entry] : loaded.m_AssetBundle->Entries()) {
                benchmark::DoNotOptimize(loaded.m_AssetBundle->Load(entry.kind, name));
                ++assets;
            }
        }
    }
    state.counters["assets"] =
        benchmark::Counter(static_cast<double>(assets), benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_kB"] = PeakRssKb();
}
BENCHMARK(BM_DecodeEveryAsset)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
