/*
 * Runs the game's frame: Step advances the time values, then passes control through hooks,
 * component updates and routines to the destruction sweep. These stages share one component list,
 * so removal during a frame only empties a slot, and Step closes the gaps at the end. Destruction
 * is deferred in the same spirit: MarkForDestroy queues references, and DestroyPending later
 * delivers the callbacks and frees the objects. Worlds can nest, each remembering the one that was
 * current before it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace tessaly {
namespace {
World* g_Current = nullptr;
}

World::World() : m_Previous(g_Current) {
    g_Current = this;
    m_SceneRoot.reset(new GameObject(*this, ""));
    m_SceneRoot->Transform().SetSizeDelta({0, 0});
    m_Clock = &m_SteadyClock;
}

World::~World() {
    m_TearingDown = true;
    // Everything still alive gets its OnDisable and OnDestroy, then goes.
    m_Routines.StopAll();
    m_SceneRoot->DeliverDestroyTree();
    // The OnDisable and OnDestroy calls just made may have started routines, so those are stopped
    // too before the objects are freed.
    m_Routines.StopAll();
    m_SceneRoot.reset();
    m_Hooks.clear();
    if (g_Current == this) g_Current = m_Previous;
}

World* World::Current() { return g_Current; }

void World::SetClock(const Clock* clock) {
    m_Clock = clock ? clock : &m_SteadyClock;
    // Two clocks need not share a zero point, so the last reading is forgotten and the next
    // StepFromClock advances by 0.
    m_LastClockNanos = -1;
}

void World::StepFromClock() {
    int64_t now = m_Clock->NowNanoseconds();
    double delta = m_LastClockNanos < 0 ? 0.0 : static_cast<double>(now - m_LastClockNanos) * 1e-9;
    // The full reading is kept even when the step is capped: after a 3 s stall the game moves 0.25
    // s and the other 2.75 s are dropped, not caught up later.
    m_LastClockNanos = now;
    // A long stall (a debugger, a suspended laptop) must not fling every timer at once.
    Step(std::min(delta, 0.25));
}

void World::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    // Code run by this frame must find this world through Current(), even if a newer one exists;
    // the earlier value is put back at the end.
    World* previous = g_Current;
    g_Current = this;
    m_InFrame = true;
    ++m_Frame;
    m_UnscaledDeltaTime = static_cast<float>(realDelta);
    m_RealNanos += static_cast<int64_t>(realDelta * 1e9 + 0.5);
    // Only game time is scaled: a step of 0.02 s at scale 0.5 adds 0.01 s of game time and 0.02 s
    // of real time.
    m_DeltaTime = static_cast<float>(realDelta * m_TimeScale);
    m_GameTime += realDelta * m_TimeScale;

    RunHooks(FrameStage::Input);
    UpdateComponents();
    RunHooks(FrameStage::Update);
    m_Routines.Tick(m_Frame, m_GameTime, RealTime());
    RunHooks(FrameStage::Routines);
    RunHooks(FrameStage::Tweens);
    RunHooks(FrameStage::Draw);
    RunHooks(FrameStage::EndOfFrame);
    DestroyPending();

    // Compaction waits until no loop walks the list. Slots must then be renumbered, because
    // Unregister finds a component by its slot: in [A, null, B], B moves from 2 to 1.
    std::erase(m_Components, nullptr);
    for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->m_WorldSlot = i;
    m_InFrame = false;
    g_Current = previous;
}

void World::UpdateComponents() {
    // Components added during this loop wait for the next frame.
    size_t count = m_Components.size();
    // Walks by index, since Start and Update may add components and make the vector reallocate. An
    // inactive component stays listed unstarted until a frame finds it active.
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (!c || c->m_MarkedForDestroy || !c->IsActiveAndEnabled()) continue;
        if (!c->m_Started) {
            c->m_Started = true;
            c->Start();
            // Start may have got the component unregistered and freed, so the slot is checked
            // before c is touched again.
            if (!m_Components[i]) continue;
            // A component without a per-frame step leaves the list once it has started.
            if (!c->m_WantsUpdate) {
                m_Components[i] = nullptr;
                c->m_WorldSlot = SIZE_MAX;
                continue;
            }
            if (!c->IsActiveAndEnabled()) continue;
        }
        if (c->m_WantsUpdate) c->Update();
    }
}

World::HookId World::AddHook(FrameStage stage, std::function<void()> fn, int order) {
    HookId id = ++m_NextHook;
    Hook h{id, stage, order, std::move(fn)};
    // Hooks stay sorted by stage, then order. The upper bound places a new hook after its equals,
    // so hooks of the same order run in the order they were added.
    auto at = std::upper_bound(m_Hooks.begin(), m_Hooks.end(), h, [](const Hook& a, const Hook& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
    m_Hooks.insert(at, std::move(h));
    return id;
}

void World::RemoveHook(HookId id) {
    for (auto& h : m_Hooks)
        if (h.id == id) h.fn = nullptr;  // removed for good after the frame's hooks ran
}

void World::RunHooks(FrameStage stage) {
    // A hook may add or remove hooks: run the ones present now, by id, each at most once.
    std::vector<HookId> ids;
    for (const Hook& h : m_Hooks)
        if (h.stage == stage && h.fn) ids.push_back(h.id);
    for (HookId id : ids) {
        auto it = std::find_if(m_Hooks.begin(), m_Hooks.end(), [id](const Hook& h) { return h.id == id; });
        if (it == m_Hooks.end() || !it->fn) continue;
        // Runs a copy, because the hook may remove itself or add others, which would clear or move
        // the stored function while it executes.
        auto fn = it->fn;
        fn();
    }
    if (stage == FrameStage::EndOfFrame)
        std::erase_if(m_Hooks, [](const Hook& h) { return !h.fn; });
}

void World::Register(Component* c) {
    if (dynamic_cast<RectTransform*>(c)) return;  // placement only, nothing to start or update
    c->m_WantsUpdate = c->WantsUpdate();
    c->m_WorldSlot = m_Components.size();
    m_Components.push_back(c);
}

void World::Unregister(Component* c) {
    // A component that left the list after Start has slot SIZE_MAX and fails the range check. The
    // pointer comparison keeps a stale slot from clearing another component's entry.
    if (c->m_WorldSlot < m_Components.size() && m_Components[c->m_WorldSlot] == c)
        m_Components[c->m_WorldSlot] = nullptr;
    c->m_WorldSlot = SIZE_MAX;
    m_Routines.StopAllOf(c);
}

void World::MarkForDestroy(Object* object) { m_PendingDestroy.emplace_back(object); }

void World::DestroyPending() {
    // OnDestroy may destroy more; sweep until nothing is left.
    while (!m_PendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapping the queue out lets callbacks mark more objects without disturbing this loop;
        // those form the next batch. An object marked twice is skipped the second time, as its
        // reference is then empty.
        batch.swap(m_PendingDestroy);
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;  // already gone with its parent
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                go->DeliverDestroyTree();
                // The callbacks can run arbitrary code, including a nested sweep, so the object
                // may already be gone.
                if (!ref.Get()) continue;
                std::unique_ptr<GameObject> owned = go->DetachFromParent();
                owned.reset();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->m_GameObject;
                if (!c->m_DestroyDelivered) {
                    c->DeliverDeactivation();
                    // Set before OnDestroy, so a nested sweep can't deliver it a second time.
                    c->m_DestroyDelivered = true;
                    m_Routines.StopAllOf(c);
                    if (c->m_Awoken) c->OnDestroy();
                }
                if (!ref.Get()) continue;
                auto& list = owner->m_Components;
                for (size_t i = 0; i < list.size(); ++i) {
                    if (list[i].get() == c) {
                        // Must come before the erase, which frees the component that Unregister
                        // still reads.
                        Unregister(c);
                        list.erase(list.begin() + static_cast<long>(i));
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace tessaly
