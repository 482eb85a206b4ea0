/*
 * Runs coroutines step by step, with one RoutineState for each started routine. Start resumes it
 * up to its first wait, the wait records in the state what it is due for, and Tick resumes it in a
 * later frame once that holds. When one routine awaits another, leaf follows the innermost frame,
 * and control passes back when that one ends. Stopping only sets a flag; the sweep at the end of
 * Tick destroys the frames, and outside a tick the stop methods lead to that sweep at once.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tessaly {

// --- Routine ---

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = o.m_Handle;
        o.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Final suspension keeps the frame alive, so the awaiting routine can still read its
    // exception. The cast from the untyped handle holds because continuation is only set from a
    // promise_type handle.
    if (p.continuation) {
        if (p.state) p.state->leaf = std::coroutine_handle<promise_type>::from_address(
                         p.continuation.address());
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = m_Handle.promise();
    child.state = awaiting.promise().state;
    child.continuation = awaiting;
    if (child.state) child.state->leaf = m_Handle;
    return m_Handle;
}

// Rethrows a child's failure inside the awaiting routine, which may catch it; uncaught, it climbs
// to the outermost one, where Finish logs it.
void Routine::await_resume() {
    if (m_Handle && m_Handle.promise().exception) std::rethrow_exception(m_Handle.promise().exception);
}

// --- waits ---

void WaitBase::Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until,
                       std::function<bool()> predicate) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    World* w = World::Current();
    s->leaf = h;
    s->wait = kind;
    s->until = until;
    s->predicate = std::move(predicate);
    s->suspendedFrame = w ? w->FrameCount() : 0;
}

void Seconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    World* w = World::Current();
    // The deadline is fixed here: at game time 10, a wait of 0.5 is due from 10.5.
    Suspend(h, WaitKind::GameSeconds, (w ? w->GameTime() : 0) + seconds, {});
}

void RealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    World* w = World::Current();
    Suspend(h, WaitKind::RealSeconds, (w ? w->RealTime() : 0) + seconds, {});
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() { StopAll(); }

uint64_t RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return 0;
    if (owner && !owner->GetGameObject()->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive object", owner->Name());
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    // Counting starts at 1, which leaves 0 to mean that nothing was started.
    s.id = ++m_NextId;
    s.top = routine.Release();
    s.top.promise().state = &s;
    s.leaf = s.top;
    if (owner) {
        s.hasOwner = true;
        s.owner = owner;
        // Kept as text because the owner may be gone when a failure is logged.
        s.ownerName = owner->GetGameObject()->Path() + " (" + owner->GetType()->name + ")";
    }
    m_Routines.push_back(std::move(state));
    uint64_t id = s.id;
    Resume(s);
    return id;
}

void RoutineScheduler::Resume(RoutineState& s) {
    // Cleared before resuming, since the routine may reach its next wait inside resume() and store
    // new values here.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.executing = true;
    s.leaf.resume();
    s.executing = false;
    if (s.finished) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.top && s.top.promise().exception) {
        try {
            std::rethrow_exception(s.top.promise().exception);
        } catch (const std::exception& e) {
            Log::Error(std::string("A routine failed: ") + e.what(), s.ownerName);
        } catch (...) {
            Log::Error("A routine failed with an unknown exception", s.ownerName);
        }
        s.top.promise().exception = nullptr;
    }
    s.finished = true;
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& s : m_Routines)
        if (s->id == id) s->stopped = true;
    // During a tick the flag is enough: a sweep now would shift the list that the loop is
    // indexing.
    if (!m_Ticking) Tick(0, 0, 0);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (auto& s : m_Routines)
        if (s->hasOwner && s->owner.Get() == owner) s->stopped = any = true;
    if (any && !m_Ticking) Tick(0, 0, 0);
}

void RoutineScheduler::StopAllOfObject(const GameObject* object) {
    bool any = false;
    for (auto& s : m_Routines) {
        Component* c = s->owner.Get();
        if (s->hasOwner && c && c->GetGameObject() == object) s->stopped = any = true;
    }
    if (any && !m_Ticking) Tick(0, 0, 0);
}

void RoutineScheduler::StopAll() {
    for (auto& s : m_Routines) s->stopped = true;
    if (!m_Ticking) Tick(0, 0, 0);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& s : m_Routines)
        if (s->id == id) return !s->finished && !s->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& s : m_Routines)
        if (!s->finished && !s->stopped) ++n;
    return n;
}

// frame 0 only sweeps stopped and finished routines without resuming any.
void RoutineScheduler::Tick(uint64_t frame, double gameTime, double realTime) {
    if (frame != 0) {
        m_Ticking = true;
        size_t count = m_Routines.size();
        for (size_t i = 0; i < count; ++i) {
            // The states sit behind unique_ptr, so this reference survives when a resumed routine
            // starts another and the vector grows.
            RoutineState& s = *m_Routines[i];
            if (s.finished || s.stopped || s.executing) continue;
            // hasOwner tells an owner that has died from a routine started without one, which must
            // keep running.
            if (s.hasOwner && !s.owner) {
                s.stopped = true;
                continue;
            }
            if (frame <= s.suspendedFrame) continue;
            bool ready = false;
            switch (s.wait) {
                case WaitKind::None:
                case WaitKind::Frame: ready = true; break;
                // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0,
                // which would delay a one-second wait by a frame.
                case WaitKind::GameSeconds: ready = gameTime + 1e-7 >= s.until; break;
                case WaitKind::RealSeconds: ready = realTime + 1e-7 >= s.until; break;
                case WaitKind::Predicate: ready = !s.predicate || s.predicate(); break;
            }
            if (ready) Resume(s);
        }
        m_Ticking = false;
    }
    // Frames of ended routines go now; a routine that stops itself goes once it has yielded.
    std::vector<std::unique_ptr<RoutineState>> dead;
    for (auto& s : m_Routines)
        if ((s->finished || s->stopped) && !s->executing) dead.push_back(std::move(s));
    // Ended states leave the list before their frames are destroyed, because destructors may call
    // Stop and so re-enter this sweep.
    std::erase(m_Routines, nullptr);
    for (auto& s : dead) {
        // Destroying the outermost frame also destroys the Routine objects it holds, and their
        // destructors destroy the awaited child frames.
        if (s->top) s->top.destroy();  // may run destructors that stop more routines
        s->top = nullptr;
    }
}

}  // namespace tessaly
