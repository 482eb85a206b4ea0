#pragma once
// Stepwise routines as C++20 coroutines:
//
//     Routine Blink(Image* image) {
//         co_await Seconds(0.5f);      // game time: stands still while the time scale is 0
//         co_await RealSeconds(1);     // real time
//         co_await NextFrame();
//         co_await Until([&] { return done; });
//         co_await OtherRoutine();     // runs the other routine to its end
//     }
//     component->StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait. A wait always lasts into a later frame.
// The owner's destruction or deactivation destroys the routine's frame; it never resumes.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace tessaly {

class Component;
class GameObject;
class World;
struct RoutineState;

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Predicate };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }

    // Awaiting a routine from another runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume();

private:
    Handle m_Handle;
};

// --- waits ---

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until,
                 std::function<bool()> predicate) const;
};

struct NextFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        Suspend(h, WaitKind::Frame, 0, {});
    }
};

struct Seconds : WaitBase {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

struct RealSeconds : WaitBase {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

// Suspends even when the predicate holds already, so a loop of waits that are all due gives
// the frame back each time; the predicate is first asked in the next frame.
struct Until : WaitBase {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        Suspend(h, WaitKind::Predicate, 0, predicate);
    }
};

// Book-keeping of one running routine (the outermost one and whatever it awaits).
struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    bool hasOwner = false;
    std::string ownerName;
    Routine::Handle top;
    std::coroutine_handle<Routine::promise_type> leaf;  // the frame that waits
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool executing = false;
};

// Runs the routines of one world; the world ticks it once a frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner may be null: the routine then lives until it ends or the world goes.
    uint64_t Start(Routine routine, Component* owner);
    void Stop(uint64_t id);
    void StopAllOf(const Component* owner);
    // Every routine owned by a component of this object.
    void StopAllOfObject(const GameObject* object);
    void StopAll();
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    void Tick(uint64_t frame, double gameTime, double realTime);

private:
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    std::vector<std::unique_ptr<RoutineState>> m_Routines;
    uint64_t m_NextId = 0;
    bool m_Ticking = false;
};

}  // namespace tessaly
