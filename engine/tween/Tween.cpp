/*
 * Runs tweens and sequences for each world. Tweens::Register hands a tweener to the world's
 * TweenManager, whose Update passes the elapsed time to Advance. Advance uses up the delay and
 * calls MoveTo, which cuts the move into loops and gives each piece to ApplySpan. A sequence is
 * itself a tweener that owns its children and moves them with MoveTo from its own ApplySpan.
 * Killing only sets a flag, and Update frees flagged tweeners after its loop, so a callback can
 * kill the tween that is running it. Tween and Sequence are handles that do nothing once their
 * tweener is killed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tessaly {
namespace {

// Frame times are sums of rounded deltas: positions this close to a boundary count as on it.
constexpr double kTimeEpsilon = 1e-6;
// Loops crossed in one move beyond this many are skipped without their callbacks.
constexpr int64_t kMaxLoopsPerMove = 64;

}  // namespace

// --- the per-world manager ------------------------------------------------------------------

class TweenManager {
public:
    // The last times begin at the present, so the first Update counts only the time since the
    // manager was made.
    explicit TweenManager(World& world)
        : m_World(world), m_LastGame(world.GameTime()), m_LastReal(world.RealTime()) {}
    // Without this the registry would keep a dangling pointer under the world's address.
    ~TweenManager() { Registry().erase(&m_World); }

    // Returns null for a world that has no manager yet, so Kill, IsTweening and ActiveCount can
    // ask without creating one.
    static TweenManager* Find(World& world) {
        auto it = Registry().find(&world);
        return it == Registry().end() ? nullptr : it->second;
    }

    // The manager of a world, made and hooked into its frame on first use. The hook owns it,
    // so it goes when the world clears its hooks on destruction.
    static TweenManager& For(World& world) {
        if (TweenManager* m = Find(world)) return *m;
        auto manager = std::make_shared<TweenManager>(world);
        Registry()[&world] = manager.get();
        // The shared_ptr captured here is what keeps the manager alive; the registry holds a plain
        // pointer.
        world.AddHook(FrameStage::Tweens, [manager] { manager->Update(); });
        return *manager;
    }

    World& GetWorld() const { return m_World; }

    // m_Slot is the tween's index in m_Tweens. Take relies on it, and Update rewrites it when it
    // closes gaps.
    void Add(std::unique_ptr<Tweener> t) {
        t->m_Manager = this;
        t->m_Slot = m_Tweens.size();
        m_Tweens.push_back(std::move(t));
    }

    // Hands a top-level tween over to a sequence.
    std::unique_ptr<Tweener> Take(Tweener* t) {
        if (t->m_Slot >= m_Tweens.size() || m_Tweens[t->m_Slot].get() != t) return nullptr;
        // Taking leaves a null slot rather than erasing it, so the indexes of a loop in progress
        // stay valid. Update removes the gap later.
        std::unique_ptr<Tweener> owned = std::move(m_Tweens[t->m_Slot]);
        t->m_Manager = nullptr;
        return owned;
    }

    size_t ActiveCount() const {
        size_t n = 0;
        for (auto& t : m_Tweens)
            if (t && !t->m_Killed) ++n;
        return n;
    }

    // The count is fixed first and each slot is read afresh, so fn may kill tweens or add new
    // ones; those added are not visited.
    template <class F>
    void ForEachLive(F&& fn) {
        size_t count = m_Tweens.size();
        for (size_t i = 0; i < count && i < m_Tweens.size(); ++i) {
            Tweener* t = m_Tweens[i].get();
            if (t && !t->m_Killed) fn(t);
        }
    }

    void Update() {
        double game = m_World.GameTime();
        double real = m_World.RealTime();
        double gameDelta = game - m_LastGame;
        double realDelta = real - m_LastReal;
        m_LastGame = game;
        m_LastReal = real;
        uint64_t frame = m_World.FrameCount();

        // Tweens made by callbacks during this loop wait for the next frame.
        size_t count = m_Tweens.size();
        for (size_t i = 0; i < count; ++i) {
            Tweener* t = m_Tweens[i].get();
            if (!t || t->m_Killed) continue;
            // A tween whose target or owner has gone is dropped without moving or firing a
            // callback.
            if (!t->TargetAlive() || !t->OwnerAlive()) {
                t->MarkKilled();
                continue;
            }
            // A tween started during this frame does not see the time that led up to it.
            double dt = t->m_CreatedFrame == frame ? 0.0 : (t->m_RealTime ? realDelta : gameDelta);
            t->Advance(dt);
        }

        // Killed tweens go after the loop; their callbacks' captures die outside the list.
        std::vector<std::unique_ptr<Tweener>> dead;
        // Compacts in place: with slots A, null, B, the tween B moves to slot 1 and its m_Slot
        // follows. The order is kept, so tweens go on being advanced in the order they were added.
        size_t keep = 0;
        for (size_t i = 0; i < m_Tweens.size(); ++i) {
            if (!m_Tweens[i]) continue;
            if (m_Tweens[i]->m_Killed) {
                dead.push_back(std::move(m_Tweens[i]));
                continue;
            }
            if (keep != i) m_Tweens[keep] = std::move(m_Tweens[i]);
            m_Tweens[keep]->m_Slot = keep;
            ++keep;
        }
        m_Tweens.resize(keep);
        for (auto& t : dead) t->m_Manager = nullptr;
    }

private:
    static std::unordered_map<World*, TweenManager*>& Registry() {
        static std::unordered_map<World*, TweenManager*> registry;
        return registry;
    }

    World& m_World;
    std::vector<std::unique_ptr<Tweener>> m_Tweens;
    double m_LastGame;
    double m_LastReal;
};

// --- sequences ------------------------------------------------------------------------------

class SequenceTweener final : public Tweener {
public:
    // The duration starts at 0 and grows as Insert and AddInterval extend the timeline.
    SequenceTweener() : Tweener(0) { m_Ease = Ease::Linear; }

    // One entry of the timeline, holding either a tween or a callback. Both times are seconds from
    // the sequence's start, and a callback has end equal to at.
    struct Item {
        double at = 0;
        double end = 0;
        std::unique_ptr<Tweener> tween;
        std::function<void()> callback;
    };

    // Takes the child out of its manager, so that from here on the sequence owns it and sets its
    // position. The sequence itself, or a child that is already nested, is refused.
    void AddTween(double at, Tweener* child) {
        if (child == this || child->m_Parent || !child->m_Manager) {
            Log::Error("A tween already in a sequence cannot be added to another");
            return;
        }
        std::unique_ptr<Tweener> owned = child->m_Manager->Take(child);
        if (!owned) return;
        // A nested tween's delay is its place in the timeline.
        at = std::max(0.0, at) + child->m_Delay;
        // Delays are counted in Advance, but a nested tween is moved with MoveTo, so its delay is
        // folded into its position instead: inserted at 1 with a delay of 0.5, it starts at 1.5.
        child->m_Delay = child->m_DelayLeft = 0;
        child->m_Parent = this;
        child->m_Playing = true;
        // An endless child gets a huge but finite length, which keeps the sequence's own duration
        // finite as well.
        double length = child->m_Loops < 0 && child->m_Duration > 0
                            ? child->m_Duration * std::numeric_limits<int32_t>::max()
                            : child->TotalDuration();
        Item item;
        item.at = at;
        item.end = at + length;
        item.tween = std::move(owned);
        Insert(std::move(item));
    }

    void AddCallback(double at, std::function<void()> fn) {
        Item item;
        item.at = std::max(0.0, at);
        item.end = item.at;
        item.callback = std::move(fn);
        Insert(std::move(item));
    }

    // A pause adds no item. If the end is 3, adding 0.5 moves the end to 3.5 and sets m_LastAt to
    // 3, so a following Join starts together with the pause.
    void AddInterval(double seconds) {
        m_LastAt = m_Duration;
        m_Duration += std::max(0.0, seconds);
    }

    double End() const { return m_Duration; }
    double LastAt() const { return m_LastAt; }

protected:
    // Gives each child touched by the span its own local position. A to below from means playing
    // back, which comes from a backwards move or from an odd Yoyo loop.
    void ApplySpan(double from, double to, int64_t, bool fresh, bool silent) override {
        // An ease on a sequence bends its timeline: both positions go through the curve before
        // items are chosen, so callbacks fire at eased times.
        if (m_Ease != Ease::Linear && m_Duration > 0) {
            from = m_Duration * Evaluate(m_Ease, static_cast<float>(from / m_Duration));
            to = m_Duration * Evaluate(m_Ease, static_cast<float>(to / m_Duration));
        }
        // A callback, here or in a child, may insert items, which can reallocate m_Items and leave
        // the reference to the current item dangling. A changed version therefore ends the pass.
        const uint64_t version = m_Version;
        if (to >= from) {
            for (size_t i = 0; i < m_Items.size(); ++i) {
                Item& it = m_Items[i];
                if (it.at > to + kTimeEpsilon) break;  // sorted by start
                if (it.callback) {
                    // A callback exactly at from counts only in a fresh span. For one at 1.0,
                    // moving from 0.5 to 1.0 fires it and moving on from 1.0 to 1.5 does not
                    // repeat it. One at 0 depends on the first span being fresh.
                    bool reached =
                        fresh ? it.at >= from - kTimeEpsilon : it.at > from + kTimeEpsilon;
                    if (!reached || silent) continue;
                    // The copy keeps the function alive if calling it inserts items and moves the
                    // vector.
                    std::function<void()> fn = it.callback;
                    fn();
                    if (m_Killed || version != m_Version) return;
                    continue;
                }
                if (it.end < from - kTimeEpsilon) continue;  // passed in an earlier span
                Tweener* t = it.tween.get();
                // The clamp puts a child that was passed over in one step exactly on its end, so
                // its final value is still written.
                t->MoveTo(std::clamp(to - it.at, 0.0, t->TotalDuration()));
                if (m_Killed || version != m_Version) return;
            }
        } else {
            // Runs from the latest start to the earliest. Where several children drive one
            // property, the earliest writes last and its value is the one left.
            for (size_t i = m_Items.size(); i-- > 0;) {
                Item& it = m_Items[i];
                if (it.callback || it.at > from + kTimeEpsilon || it.end < to - kTimeEpsilon)
                    continue;
                Tweener* t = it.tween.get();
                // A child that has not played has recorded no start value to go back to.
                if (!t->m_Started) continue;
                t->MoveTo(std::clamp(to - it.at, 0.0, t->TotalDuration()));
                if (m_Killed || version != m_Version) return;
            }
        }
    }

    // Children are not in the manager's list, so their kill has to come from here. Handles to them
    // then return null.
    void OnKilled() override {
        for (auto& it : m_Items)
            if (it.tween) it.tween->MarkKilled();
    }

private:
    // upper_bound puts an item behind those with the same start, so equal starts play in the order
    // they were added.
    void Insert(Item item) {
        m_LastAt = item.at;
        m_Duration = std::max(m_Duration, item.end);
        auto pos = std::upper_bound(m_Items.begin(), m_Items.end(), item.at,
                                    [](double at, const Item& x) { return at < x.at; });
        m_Items.insert(pos, std::move(item));
        ++m_Version;
    }

    std::vector<Item> m_Items;
    double m_LastAt = 0;
    uint64_t m_Version = 0;
};

// --- Tweener --------------------------------------------------------------------------------

Tweener::~Tweener() = default;

// Zero length is tested before endless, so an endless tween without duration has a total of 0 and
// can complete. 4 loops of 0.5 give 2.
double Tweener::TotalDuration() const {
    if (m_Duration <= 0) return 0;
    if (m_Loops < 0) return std::numeric_limits<double>::infinity();
    return m_Duration * std::max(1, m_Loops);
}

int Tweener::CompletedLoops() const {
    // Without a length the position says nothing about loops, so the completion flag decides.
    if (m_Duration <= 0) return m_Complete ? std::max(1, m_Loops) : 0;
    // The tolerance counts a loop that stopped a rounding error short of its end: 0.9999999 with
    // loops of 0.5 gives 2.
    double loops = std::floor((m_FullPos + kTimeEpsilon) / m_Duration);
    if (m_Loops >= 0) loops = std::min(loops, static_cast<double>(std::max(1, m_Loops)));
    return static_cast<int>(std::min(loops, static_cast<double>(std::numeric_limits<int>::max())));
}

float Tweener::EasedProgress(double localPos) const {
    // A tween without length shows its end value, and the division below is avoided.
    if (m_Duration <= 0) return 1;
    return Evaluate(m_Ease, static_cast<float>(localPos / m_Duration));
}

// Runs on the first move, or earlier through From. Since m_Started is not cleared by a rewind,
// start values are recorded once and reused by replays.
void Tweener::Startup() {
    m_Started = true;
    m_Fresh = true;
    OnStartup();
}

// Turns a total position into a loop index and a position within that loop. With 3 loops of 0.5,
// 1.2 gives loop 2 at 0.2 and 1.0 gives loop 2 at 0. The total, 1.5, gives loop 2 at 0.5, because
// there is no further loop to start.
std::pair<int64_t, double> Tweener::Split(double p) const {
    const double d = m_Duration;
    if (d <= 0) return {0, 0};
    const double total = TotalDuration();
    if (std::isfinite(total) && p >= total) return {std::max(1, m_Loops) - 1, d};
    auto loop = static_cast<int64_t>(std::floor(p / d));
    double local = p - static_cast<double>(loop) * d;
    if (d - local <= kTimeEpsilon) {  // on a boundary: the next loop's start
        ++loop;
        local = 0;
    }
    return {loop, std::max(0.0, local)};
}

// Odd Yoyo loops are mirrored: with a duration of 1, the span 0.2 to 0.5 becomes 0.8 to 0.5.
void Tweener::ApplyLoop(int64_t loop, double from, double to, bool fresh, bool silent) {
    if (m_LoopType == LoopType::Yoyo && (loop % 2) == 1) {
        from = m_Duration - from;
        to = m_Duration - to;
    }
    ApplySpan(from, to, loop, fresh, silent);
}

void Tweener::Fire(const std::function<void()>& fn) {
    if (!fn) return;
    std::function<void()> copy = fn;  // the callback may replace itself
    copy();
}

// Moves to an absolute position counted over all loops and fires the step and complete callbacks
// on the way. A span or a callback can kill the tween, so m_Killed is tested after them before
// going on.
void Tweener::MoveTo(double p) {
    if (m_Killed || !TargetAlive()) return;
    if (!m_Started) Startup();
    const double d = m_Duration;
    const double total = TotalDuration();
    p = std::clamp(p, 0.0, total);
    // Snapping to the ends lets the comparisons with total and 0 below be exact in spite of
    // accumulated rounding.
    if (std::isfinite(total) && total - p <= kTimeEpsilon) p = total;
    if (p < kTimeEpsilon) p = 0;

    const double old = m_FullPos;
    const bool forward = p >= old;
    const bool fresh = forward && m_Fresh;
    if (forward) m_Fresh = false;
    m_FullPos = p;

    if (d <= 0) {
        ApplyLoop(0, 0, 0, fresh, false);
    } else {
        auto [oldLoop, oldLocal] = Split(old);
        auto [newLoop, newLocal] = Split(p);
        // Split puts a boundary at the next loop's start; a move that ends exactly there has
        // still played the end of the earlier loop, which the crossing below shows.
        if (newLoop == oldLoop) {
            ApplyLoop(newLoop, oldLocal, newLocal, fresh, false);
        } else if (newLoop > oldLoop) {
            // With a duration of 1, a move from 0.8 to 2.3 plays loop 0 from 0.8 to 1, then all of
            // loop 1, then loop 2 up to 0.3, with a step callback after each of the first two.
            ApplyLoop(oldLoop, oldLocal, d, fresh, false);
            if (m_Killed) return;
            Fire(m_OnStepComplete);
            if (m_Killed) return;
            // Going from loop 0 to loop 100 gives first = 36, so loops 1 to 35 are left out.
            int64_t first = std::max(oldLoop + 1, newLoop - kMaxLoopsPerMove);
            for (int64_t l = first; l <= newLoop; ++l) {
                // A restarting loop first takes a sequence's children back to their start. A Yoyo
                // loop begins where the one before ended and needs no rewind.
                if (m_LoopType != LoopType::Yoyo) ApplyLoop(l, d, 0, false, true);  // rewind
                if (m_Killed) return;
                ApplyLoop(l, 0, l == newLoop ? newLocal : d, true, false);
                if (m_Killed) return;
                if (l != newLoop) {
                    Fire(m_OnStepComplete);
                    if (m_Killed) return;
                }
            }
        } else {
            // Backwards plays fire no sequence callbacks; skipped loops need not be shown.
            ApplyLoop(oldLoop, oldLocal, 0, false, true);
            if (m_Killed) return;
            // The loop being entered is first laid out to its end, so that its children stand
            // where a backwards play expects them, and is then taken back to newLocal.
            ApplyLoop(newLoop, 0, d, true, true);
            if (m_Killed) return;
            ApplyLoop(newLoop, d, newLocal, false, true);
        }
    }
    if (m_Killed) return;

    // Back at the very start, callbacks placed at 0 are due again on the next forward move.
    if (!forward && p <= 0) m_Fresh = true;
    if (p < total) {
        // Leaving the end clears the flag, so arriving there again fires the completion callbacks
        // again.
        m_Complete = false;
    } else if (forward && !m_Complete) {
        m_Complete = true;
        // A nested tween neither stops nor kills itself at its end, since its sequence may play it
        // again in another loop.
        if (!m_Parent) m_Playing = false;
        // Split keeps the total inside the last loop, so the end of that loop is not seen as a
        // crossing and its step callback fires here.
        if (d > 0) Fire(m_OnStepComplete);
        if (m_Killed) return;
        Fire(m_OnComplete);
        if (!m_Parent && m_AutoKill && !m_Killed) MarkKilled();
    }
}

void Tweener::Advance(double dt) {
    if (m_Killed || !m_Playing) return;
    if (!m_Backwards && m_DelayLeft > 0) {
        m_DelayLeft -= dt;
        if (m_DelayLeft > kTimeEpsilon) return;
        // The part of the frame left after the delay is not lost: with 0.05 remaining and a step
        // of 0.08, the tween moves by 0.03.
        dt = std::max(0.0, -m_DelayLeft);
        m_DelayLeft = 0;
    }
    MoveTo(m_Backwards ? m_FullPos - dt : m_FullPos + dt);
    if (m_Killed) return;
    Fire(m_OnUpdate);
    if (m_Killed) return;
    // The pending flag is set by PlayBackwards and cleared here, so one call reports reaching the
    // start at most once.
    if (m_Backwards && m_FullPos <= 0 && m_ReachStartPending) {
        m_ReachStartPending = false;
        m_Playing = false;
        Fire(m_OnReachedStart);
        if (!m_Killed && m_AutoKill && !m_Parent) MarkKilled();
    }
}

void Tweener::CompleteNow() {
    if (m_Killed || m_Complete) return;
    if (!m_Started) Startup();
    m_Backwards = false;
    m_ReachStartPending = false;
    // An endless tween has no final position to move to, so it is brought to the end of its loop
    // and marked complete by hand below.
    if (std::isfinite(TotalDuration())) {
        MoveTo(TotalDuration());
        return;
    }
    // Endless: finish the loop it is in.
    auto [loop, local] = Split(m_FullPos);
    ApplyLoop(loop, local, m_Duration, false, false);
    if (m_Killed) return;
    m_Complete = true;
    m_Playing = false;
    Fire(m_OnComplete);
    if (!m_Parent && m_AutoKill && !m_Killed) MarkKilled();
}

// Only sets flags, so code further up the call stack can still read m_Killed from the tweener. The
// early return makes a repeated kill do nothing.
void Tweener::MarkKilled() {
    if (m_Killed) return;
    m_Killed = true;
    m_Playing = false;
    OnKilled();
}

// Stamping the current frame makes Update give the tween a step of 0 if it has yet to run in this
// frame. A nested tween has no manager and is left as it is.
void Tweener::MarkMoving() {
    if (m_Manager) m_CreatedFrame = m_Manager->GetWorld().FrameCount();
}

// --- Tween handle ---------------------------------------------------------------------------

Tweener* Tween::Get() const {
    Tweener* t = m_Ref.Get();
    if (!t || t->m_Killed) return nullptr;
    if (!t->TargetAlive() || !t->OwnerAlive()) {
        t->MarkKilled();  // its target or owner went since the last frame
        return nullptr;
    }
    return t;
}

// Null for a nested tween as well, which makes play, pause, seek and kill calls on it do nothing:
// its position belongs to the sequence.
Tweener* Tween::Control() const {
    Tweener* t = Get();
    return t && !t->m_Parent ? t : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (Tweener* t = Get()) t->m_Ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Tweener* t = Get()) {
        // A negative count is stored as -1, meaning endless, and 0 becomes 1.
        t->m_Loops = loops < 0 ? -1 : std::max(1, loops);
        t->m_LoopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    if (Tweener* t = Get(); t && !t->m_Started)
        t->m_Delay = t->m_DelayLeft = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetRealTime(bool on) {
    if (Tweener* t = Get()) t->m_RealTime = on;
    return *this;
}

Tween& Tween::SetAutoKill(bool on) {
    if (Tweener* t = Get()) t->m_AutoKill = on;
    return *this;
}

Tween& Tween::SetRelative(bool on) {
    if (Tweener* t = Get(); t && !t->m_Started) t->m_Relative = on;
    return *this;
}

// Starts the tween right away instead of on its first frame and shows its start value silently.
// The flags are set before Startup so that OnStartup can read them. The tween then counts as
// started, so SetDelay and SetRelative have an effect only when called before this.
Tween& Tween::From(bool relative) {
    Tweener* t = Get();
    if (!t || t->m_Started || !t->TargetAlive()) return *this;
    t->m_IsFrom = true;
    t->m_FromRelative = relative;
    t->Startup();
    t->ApplyLoop(0, 0, 0, true, true);
    t->m_Fresh = true;
    return *this;
}

Tween& Tween::SetOwner(Object* owner) {
    if (Tweener* t = Get()) {
        t->m_HasOwner = owner != nullptr;
        t->m_Owner = owner;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Tweener* t = Get()) t->m_OnComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (Tweener* t = Get()) t->m_OnStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnReachedStart(std::function<void()> fn) {
    if (Tweener* t = Get()) t->m_OnReachedStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Tweener* t = Get()) t->m_OnUpdate = std::move(fn);
    return *this;
}

Tween& Tween::Play() {
    if (Tweener* t = Control(); t && !t->m_Playing) {
        t->m_Playing = true;
        t->MarkMoving();
    }
    return *this;
}

Tween& Tween::Pause() {
    if (Tweener* t = Control()) t->m_Playing = false;
    return *this;
}

Tween& Tween::TogglePause() {
    if (Tweener* t = Control()) {
        if (t->m_Playing)
            Pause();
        else
            Play();
    }
    return *this;
}

// Shared by Restart and Rewind. Puts the tween at 0 with its full delay ahead and returns false if
// the move killed it, so the caller leaves its playing state alone.
bool Tweener::BackToStart() {
    m_Backwards = false;
    m_ReachStartPending = false;
    if (m_Started) MoveTo(0);
    if (m_Killed) return false;
    m_Fresh = true;
    m_Complete = false;
    m_DelayLeft = m_Delay;
    return true;
}

Tween& Tween::Restart() {
    Tweener* t = Control();
    if (t && t->BackToStart()) {
        t->m_Playing = true;
        t->MarkMoving();
    }
    return *this;
}

Tween& Tween::Rewind() {
    Tweener* t = Control();
    if (t && t->BackToStart()) t->m_Playing = false;
    return *this;
}

Tween& Tween::PlayForward() {
    if (Tweener* t = Control()) {
        // The frame is stamped only when play resumes or turns round. Stamping on each call would
        // hold a tween at a step of 0 if this were called every frame.
        if (t->m_Backwards || !t->m_Playing) t->MarkMoving();
        t->m_Backwards = false;
        t->m_ReachStartPending = false;
        t->m_Playing = true;
    }
    return *this;
}

Tween& Tween::PlayBackwards() {
    if (Tweener* t = Control()) {
        if (!t->m_Backwards || !t->m_Playing) t->MarkMoving();
        t->m_Backwards = true;
        t->m_ReachStartPending = true;
        t->m_Playing = true;
    }
    return *this;
}

Tween& Tween::Complete() {
    if (Tweener* t = Control()) t->CompleteNow();
    return *this;
}

Tween& Tween::Goto(double position, bool andPlay) {
    Tweener* t = Control();
    if (!t) return *this;
    // Seeking drops the remaining delay. The move can complete the tween and fire its callbacks,
    // so whether it plays on is decided afterwards.
    t->m_DelayLeft = 0;
    t->MoveTo(position);
    if (t->m_Killed) return *this;
    t->m_Playing = andPlay && !t->m_Complete;
    if (t->m_Playing) t->MarkMoving();
    return *this;
}

void Tween::Kill(bool complete) {
    Tweener* t = Control();
    if (!t) return;
    if (complete) t->CompleteNow();
    t->MarkKilled();
}

bool Tween::IsPlaying() const {
    Tweener* t = Get();
    return t && t->IsPlaying();
}

bool Tween::IsComplete() const {
    Tweener* t = Get();
    return t && t->m_Complete;
}

bool Tween::IsBackwards() const {
    Tweener* t = Get();
    return t && t->m_Backwards;
}

double Tween::Duration(bool includeLoops) const {
    Tweener* t = Get();
    if (!t) return 0;
    // The total is infinity for an endless tween with a duration.
    return includeLoops ? t->TotalDuration() : t->m_Duration;
}

double Tween::Elapsed(bool includeLoops) const {
    Tweener* t = Get();
    if (!t) return 0;
    if (includeLoops) return t->m_FullPos;
    return t->Split(t->m_FullPos).second;
}

int Tween::CompletedLoops() const {
    Tweener* t = Get();
    return t ? t->CompletedLoops() : 0;
}

// --- Sequence handle ------------------------------------------------------------------------

SequenceTweener* Sequence::Seq() const {
    // The cast relies on a Sequence handle being made around a SequenceTweener, as NewSequence
    // does.
    return static_cast<SequenceTweener*>(Get());
}

Sequence& Sequence::Append(Tween tween) {
    SequenceTweener* s = Seq();
    // After appending tweens of 1 and 2 seconds, the second runs from 1 to 3; a Join then starts
    // at 1 and another Append at 3.
    if (s && tween.Get()) s->AddTween(s->End(), tween.Get());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    SequenceTweener* s = Seq();
    if (s && tween.Get()) s->AddTween(s->LastAt(), tween.Get());
    return *this;
}

Sequence& Sequence::Insert(double at, Tween tween) {
    SequenceTweener* s = Seq();
    if (s && tween.Get()) s->AddTween(at, tween.Get());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (SequenceTweener* s = Seq()) s->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceTweener* s = Seq()) s->AddCallback(s->End(), std::move(fn));
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    if (SequenceTweener* s = Seq()) s->AddCallback(s->LastAt(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
    if (SequenceTweener* s = Seq()) s->AddCallback(at, std::move(fn));
    return *this;
}

// --- Tweens ---------------------------------------------------------------------------------

namespace {

// A component without an object, or a null target, falls back to the current world.
World* WorldOf(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return &go->GetWorld();
    if (auto* c = dynamic_cast<Component*>(target); c && c->GetGameObject())
        return &c->GetGameObject()->GetWorld();
    return World::Current();
}

// A tween matches if it drives the target itself or, when the target is a GameObject, one of that
// object's components. A component as target matches only its own tweens.
bool Drives(Tweener* t, Object* target, GameObject* asObject) {
    Object* driven = t->Target();
    if (!driven) return false;
    if (driven == target) return true;
    if (!asObject) return false;
    auto* c = dynamic_cast<Component*>(driven);
    return c && c->GetGameObject() == asObject;
}

}  // namespace

Tween Tweens::Register(std::unique_ptr<Tweener> tweener, Object* target) {
    World* world = WorldOf(target);
    if (!world) {
        Log::Error("A tween was made with no world to run it");
        return Tween();
    }
    Tweener* t = tweener.get();
    t->m_HasTarget = target != nullptr;
    t->m_Target = target;
    t->m_CreatedFrame = world->FrameCount();
    TweenManager::For(*world).Add(std::move(tweener));
    // Add moved the ownership but not the tweener, so t still points to it.
    return Tween(t);
}

Sequence Tweens::NewSequence() {
    // A sequence has no target of its own, so it runs in the current world.
    Tween t = Register(std::make_unique<SequenceTweener>(), nullptr);
    return Sequence(t.Get());
}

int Tweens::Kill(Object* target, bool complete) {
    if (!target) return 0;
    World* world = WorldOf(target);
    TweenManager* manager = world ? TweenManager::Find(*world) : nullptr;
    if (!manager) return 0;
    auto* asObject = dynamic_cast<GameObject*>(target);
    int killed = 0;
    manager->ForEachLive([&](Tweener* t) {
        if (!Drives(t, target, asObject)) return;
        // Completing can run callbacks that kill other tweens; ForEachLive tests each one just
        // before visiting it, so those are neither handled twice nor counted here.
        if (complete) t->CompleteNow();
        t->MarkKilled();
        ++killed;
    });
    return killed;
}

bool Tweens::IsTweening(Object* target) {
    if (!target) return false;
    World* world = WorldOf(target);
    TweenManager* manager = world ? TweenManager::Find(*world) : nullptr;
    if (!manager) return false;
    auto* asObject = dynamic_cast<GameObject*>(target);
    bool found = false;
    manager->ForEachLive([&](Tweener* t) {
        // A paused tween does not count, though it stays alive and is still included in
        // ActiveCount.
        if (t->IsPlaying() && Drives(t, target, asObject)) found = true;
    });
    return found;
}

size_t Tweens::ActiveCount(World& world) {
    TweenManager* manager = TweenManager::Find(world);
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace tessaly
