// Frame cost of many running tweens.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace tessaly {
namespace {

// 10,000 endless anchored moves on 1,000 objects, advanced by one frame per iteration.
void BM_TenThousandTweensOneFrame(benchmark::State& state) {
    World world;
    const int tweens = static_cast<int>(state.range(0));
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 1000; ++i) boxes.push_back(GameObject::Create("Box"));
    for (int i = 0; i < tweens; ++i) {
        // With 10,000 tweens and 1,000 boxes the index wraps round ten times, so every box carries
        // ten moves of its own anchored position.
        RectTransform& t = boxes[static_cast<size_t>(i) % boxes.size()]->Transform();
        // Durations run from 1.0 to 1.6 seconds in seven steps, so the yoyo turns don't all fall
        // on the same frame.
        TweenMoveX(t, static_cast<float>(i % 500), 1.0 + (i % 7) * 0.1)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    // One step before the timed loop keeps the first frame's extra work out of the measurement.
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount(world));
    // Items are frames times tweens, so the reported rate reads as tweens advanced per second.
    state.SetItemsProcessed(state.iterations() * tweens);
}
BENCHMARK(BM_TenThousandTweensOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same load inside sequences of four moves each.
void BM_SequencesOneFrame(benchmark::State& state) {
    World world;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 2500; ++i) boxes.push_back(GameObject::Create("Box"));
    for (GameObject* box : boxes) {
        Sequence s = Tweens::NewSequence();
        // Four moves of 0.25 seconds make a one-second loop.
        for (int k = 0; k < 4; ++k) s.Append(TweenMoveX(box->Transform(), k * 10.0f, 0.25));
        s.SetLoops(-1);
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    // 2,500 sequences of four moves hold 10,000 moves, the same number as the benchmark above.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SequencesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
