// One frame over 5,000 objects, 2,000 per-frame components and 200 running routines.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

using namespace tessaly;

namespace {

class Spinner : public Component {
    TESSALY_COMPONENT(Spinner, Component)
protected:
    void Update() override {
        Vector3 e = Transform().LocalEulerAngles();
        e.z += 90.0f * Time::DeltaTime();
        Transform().SetLocalEulerAngles(e);
    }
};

class Idle : public Component {
    TESSALY_COMPONENT(Idle, Component)
protected:
    bool WantsUpdate() const override { return false; }
};

// Never finishes, so the routine count holds while frames are timed; at 1/60 second a step, it
// wakes about every 15 frames to mirror x.
Routine Blink(GameObject* go) {
    for (;;) {
        co_await Seconds(0.25);
        Vector3 s = go->Transform().LocalScale();
        go->Transform().SetLocalScale({-s.x, s.y, s.z});
    }
}

void BM_Frame(benchmark::State& state) {
    World world;
    std::vector<GameObject*> all;
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < 5000; ++i) {
        // Builds chains of ten: Obj0 hangs off Root, Obj1 off Obj0, up to Obj9, then Obj10 starts
        // again at Root, giving 500 chains.
        GameObject* parent = all.empty() || i % 10 == 0 ? root : all[static_cast<size_t>(i - 1)];
        GameObject* go = GameObject::Create("Obj" + std::to_string(i), parent);
        all.push_back(go);
        if (i < 2000)
            go->AddComponent<Spinner>();
        else
            go->AddComponent<Idle>();
    }
    int routines = 0;
    for (GameObject* go : all) {
        if (routines == 200) break;
        // Only the last object of a chain has no child, so Obj9, Obj19 and so on up to Obj1999 get
        // the 200 routines.
        if (go->ChildCount() == 0) {
            go->GetComponents<Component>()[1]->StartRoutine(Blink(go));
            ++routines;
        }
    }
    // Setup stays outside the loop, so only steps are timed, on one world that carries its state
    // between iterations.
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(world.Routines().Count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace
