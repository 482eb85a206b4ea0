#pragma once
// Tweens: values driven over time, one per Tweener object, advanced in every frame's Tweens
// stage by the world the tween was made in.
//
//     Tween t = TweenScale(rect, 1.0f, 0.15).SetEase(Ease::OutBack).SetRealTime().Pause();
//     t.Restart();
//
// Timing: a tween of duration d made in a frame at game time t0 shows its end value in the first
// frame whose game time is >= t0 + d (real time for real-time tweens). Start values are taken in
// the first frame the tween runs (after its delay), except for From tweens, which take them at
// once.
//
// Lifetime: a tween is killed, without completing, when its target or its owner is destroyed.
// Unless auto-kill is turned off it is killed once it completes, or once a backwards play
// reaches its start. A Tween is a weak handle: every call on a dead one does nothing and every
// query answers false or 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace tessaly {

class Component;
class World;
class SequenceTweener;
class TweenManager;

enum class LoopType {
    Restart,      // every loop plays from the start
    Yoyo,         // every other loop plays back
    Incremental,  // every loop goes on from where the last ended (Restart for sequences)
};

// The running state of one tween. Made by the factory functions; reached through Tween handles.
class Tweener : public Object {
public:
    ~Tweener() override;

    double Duration() const { return m_Duration; }
    // One loop times the loops, without the delay; infinite for endless loops.
    double TotalDuration() const;
    double Position() const { return m_FullPos; }
    bool IsPlaying() const { return m_Playing && !m_Killed; }
    bool IsComplete() const { return m_Complete; }
    bool IsBackwards() const { return m_Backwards; }
    bool IsKilled() const { return m_Killed; }
    bool IsNested() const { return m_Parent != nullptr; }
    int CompletedLoops() const;
    // The object the tween drives; nullptr when it has none or it is gone.
    Object* Target() const { return m_Target.Get(); }

protected:
    explicit Tweener(double duration) : m_Duration(duration < 0 ? 0 : duration) {}

    // Takes the start values (first run, or at once for From tweens).
    virtual void OnStartup() {}
    // Shows the tween moving from local position `from` to `to` inside loop `loop`, both in
    // 0..Duration() of the loop's own (forward, uneased) timeline. `fresh` marks a span that
    // begins a play or a loop, so things placed at `from` itself are reached too; `silent`
    // spans (jumps) fire no callbacks.
    virtual void ApplySpan(double from, double to, int64_t loop, bool fresh, bool silent) = 0;
    // Called once when the tween is killed.
    virtual void OnKilled() {}
    LoopType Looping() const { return m_LoopType; }
    // False once the target the tween drives is gone (the tween then does nothing).
    bool TargetAlive() const { return !m_HasTarget || m_Target.Get() != nullptr; }
    float EasedProgress(double localPos) const;

    Ease m_Ease = kDefaultEase;
    bool m_Relative = false;
    bool m_IsFrom = false;
    bool m_FromRelative = false;

private:
    friend class Tween;
    friend class Sequence;
    friend class SequenceTweener;
    friend class TweenManager;
    friend class Tweens;

    void Startup();
    // Moves to full position p (0..TotalDuration(), the delay excluded), showing every loop
    // crossed and firing the step and completion callbacks on the way.
    void MoveTo(double p);
    void ApplyLoop(int64_t loop, double from, double to, bool fresh, bool silent);
    std::pair<int64_t, double> Split(double p) const;
    void Fire(const std::function<void()>& fn);
    void MarkMoving();
    // Shows the start again (forwards, delay ahead) as Restart and Rewind share it; false when
    // going there killed the tween.
    bool BackToStart();
    void Advance(double dt);
    void CompleteNow();
    void MarkKilled();
    bool OwnerAlive() const { return !m_HasOwner || m_Owner.Get() != nullptr; }

    double m_Duration;
    double m_Delay = 0;
    double m_DelayLeft = 0;
    int m_Loops = 1;  // -1: endless
    LoopType m_LoopType = LoopType::Restart;
    bool m_RealTime = false;
    bool m_AutoKill = true;

    double m_FullPos = 0;
    bool m_Started = false;
    bool m_Fresh = true;
    bool m_Playing = true;
    bool m_Backwards = false;
    bool m_ReachStartPending = false;
    bool m_Complete = false;
    bool m_Killed = false;

    bool m_HasTarget = false;
    Ref<Object> m_Target;
    bool m_HasOwner = false;
    Ref<Object> m_Owner;

    std::function<void()> m_OnComplete;
    std::function<void()> m_OnStepComplete;
    std::function<void()> m_OnReachedStart;
    std::function<void()> m_OnUpdate;

    TweenManager* m_Manager = nullptr;
    size_t m_Slot = 0;
    uint64_t m_CreatedFrame = 0;
    Tweener* m_Parent = nullptr;  // the sequence that owns this tween
};

// A weak handle to a tween. Setters chain; all are no-ops once the tween is dead.
class Tween {
public:
    Tween() = default;
    explicit Tween(Tweener* t) : m_Ref(t) {}

    // The live tween, or nullptr once it was killed.
    Tweener* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const Tween& o) const { return m_Ref == o.m_Ref; }

    // --- settings ---
    Tween& SetEase(Ease ease);
    // loops: the number of plays, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(double seconds);
    // Runs on real time: it also plays while the time scale is 0.
    Tween& SetRealTime(bool on = true);
    // Off: the tween is kept after it completes, to be restarted or played back later.
    Tween& SetAutoKill(bool on);
    // The given end is added to the start value.
    Tween& SetRelative(bool on = true);
    // The given value becomes the start and the current value the end; shown at once.
    // relative: the start is the current value plus the given one.
    Tween& From(bool relative = false);
    // Destroying the owner kills the tween without completing it.
    Tween& SetOwner(Object* owner);
    Tween& OnComplete(std::function<void()> fn);
    // After every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> fn);
    // When a backwards play reaches the start (never on a forward restart or a rewind).
    Tween& OnReachedStart(std::function<void()> fn);
    // After every frame that moved the tween.
    Tween& OnUpdate(std::function<void()> fn);

    // --- control (ignored for tweens inside a sequence: the sequence drives them) ---
    Tween& Play();
    Tween& Pause();
    Tween& TogglePause();
    // Back to the start, the delay included, playing forward.
    Tween& Restart();
    // Back to the start, paused.
    Tween& Rewind();
    Tween& PlayForward();
    Tween& PlayBackwards();
    // Jumps to the end now, firing the completion callbacks.
    Tween& Complete();
    // Moves to a position (seconds, loops counted, the delay excluded).
    Tween& Goto(double position, bool andPlay = false);
    void Kill(bool complete = false);

    // --- queries ---
    bool IsActive() const { return IsAlive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    double Duration(bool includeLoops = true) const;
    double Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

protected:
    Tweener* Control() const;  // the live, top-level tween, or nullptr

    Ref<Tweener> m_Ref;
};

// A timeline of tweens, intervals and callbacks, itself a tween. A tween's settings (loops,
// delay, ease) must be made before it is added: its delay becomes its place in the timeline.
// Callbacks fire when a forward play passes their time; backwards plays fire none.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end; the tween becomes part of this sequence.
    Sequence& Append(Tween tween);
    // At the start time of the last appended, inserted or joined item.
    Sequence& Join(Tween tween);
    // At a time from the sequence's start.
    Sequence& Insert(double at, Tween tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& InsertCallback(double at, std::function<void()> fn);

private:
    friend class Tweens;
    explicit Sequence(Tweener* t) : Tween(t) {}
    SequenceTweener* Seq() const;
};

class Tweens {
public:
    // A new empty sequence in the current world, playing (Linear over its span).
    static Sequence NewSequence();
    // Kills the tweens whose target is `target`, or a component of it when it is an object.
    // Returns how many were killed.
    static int Kill(Object* target, bool complete = false);
    // Whether any running tween drives `target`.
    static bool IsTweening(Object* target);
    // Top-level tweens alive in the world (for tests and the debug window).
    static size_t ActiveCount(World& world);

    // Hands a new tween to the manager of the target's world (the current world without a
    // target). Returns a dead handle, with a logged error, when there is no world.
    static Tween Register(std::unique_ptr<Tweener> tweener, Object* target);
};

}  // namespace tessaly
