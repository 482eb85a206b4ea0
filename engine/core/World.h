#pragma once
// One running game: the scene tree, frame time, routines and the systems hooked into the frame.
//
// A frame, in order: time advances; Input hooks (the frame's pointer events); Start and Update
// of components; routines, then Routines hooks (timed callbacks); Tweens hooks; Draw hooks;
// EndOfFrame hooks (screen capture), then the destruction sweep.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace tessaly {

class Component;
class GameObject;
class Object;

enum class FrameStage { Input, Update, Routines, Tweens, Draw, EndOfFrame };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that new objects join and Time reads; the last one made and not yet gone.
    static World* Current();

    // The invisible parent of every top-level object.
    GameObject& SceneRoot() const { return *m_SceneRoot; }

    // Runs one frame that advanced realDelta seconds of real time.
    void Step(double realDelta);
    // Runs one frame timed by the clock (the desktop player's loop).
    void StepFromClock();
    void SetClock(const Clock* clock);

    // Systems add work to a stage of every frame; lower order runs first.
    using HookId = uint64_t;
    HookId AddHook(FrameStage stage, std::function<void()> fn, int order = 0);
    void RemoveHook(HookId id);

    RoutineScheduler& Routines() { return m_Routines; }

    float DeltaTime() const { return m_DeltaTime; }
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    double GameTime() const { return m_GameTime; }
    double RealTime() const { return static_cast<double>(m_RealNanos) * 1e-9; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return m_Frame; }
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    bool InFrame() const { return m_InFrame; }

    // Defers the destruction of an object to the end of the frame.
    void MarkForDestroy(Object* object);
    // Runs the destruction sweep now (the end of every frame does it too).
    void DestroyPending();

    // While loading a template, Awake and OnEnable wait until the whole tree exists.
    bool ActivationSuspended() const { return m_SuspendActivation > 0; }
    void SuspendActivation() { ++m_SuspendActivation; }
    void ResumeActivation() { --m_SuspendActivation; }

private:
    friend class Component;
    friend class GameObject;

    void Register(Component* c);
    void Unregister(Component* c);
    void RunHooks(FrameStage stage);
    void UpdateComponents();

    struct Hook {
        HookId id;
        FrameStage stage;
        int order;
        std::function<void()> fn;
    };

    World* m_Previous = nullptr;
    std::unique_ptr<GameObject> m_SceneRoot;
    std::vector<Component*> m_Components;  // null where one was removed; compacted each frame
    std::vector<Hook> m_Hooks;
    HookId m_NextHook = 0;
    RoutineScheduler m_Routines;
    std::vector<Ref<Object>> m_PendingDestroy;

    const Clock* m_Clock = nullptr;
    SteadyClock m_SteadyClock;
    int64_t m_LastClockNanos = -1;

    float m_DeltaTime = 0;
    float m_UnscaledDeltaTime = 0;
    double m_GameTime = 0;
    int64_t m_RealNanos = 0;
    float m_TimeScale = 1;
    uint64_t m_Frame = 0;
    int m_TargetFrameRate = 60;
    bool m_InFrame = false;
    bool m_TearingDown = false;
    int m_SuspendActivation = 0;
};

}  // namespace tessaly
