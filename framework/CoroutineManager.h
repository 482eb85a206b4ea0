#pragma once
// Callbacks run later: in the next frame, after game or real seconds, or repeatedly; and
// stepwise routines handed over. Everything runs on the manager, on the start-up object, so it
// outlives the screens and levels that asked for it.
//
// A non-empty key names one waiting callback: registering under a key that is taken stops the
// waiting one, which then never runs. A callback that registers under its own key while it runs
// keeps that new registration (its own entry is already gone when it is called).

#include <functional>
#include <map>
#include <string>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tessaly {

class CoroutineManager : public Component {
    TESSALY_COMPONENT(CoroutineManager, Component)

public:
    using Callback = std::function<void()>;

    // The manager, added to the start-up object on first use.
    static CoroutineManager* Instance();

    // Runs the callback in the next frame.
    void DelayFrame(Callback callback, const std::string& key = "");
    // Runs the callback once the seconds have passed in game time (frozen at time scale 0).
    void DelayTime(float seconds, Callback callback, const std::string& key = "");
    // Runs the callback once the seconds have passed in real time.
    void DelayRealTime(float seconds, Callback callback, const std::string& key = "");
    // Calls the callback at once and after each interval of game time, times calls in all; one
    // interval after the last, runs finish. times <= 0: no call, finish at once.
    void Repeat(float interval, int times, Callback callback, Callback finish = nullptr,
                const std::string& key = "");
    // Runs a routine on the manager, without key.
    RoutineId AddCoroutine(Routine routine);

    // Stops the callback waiting under the key; nothing when there is none.
    void Remove(const std::string& key);
    // Stops everything of the manager, keyed or not.
    void RemoveAll();

    // Whether a callback waits under the key.
    bool IsWaiting(const std::string& key) const { return m_CoroutineDic.contains(key); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    struct Entry {
        RoutineId routine = 0;
        uint64_t ticket = 0;
    };

    static Routine Delayed(CoroutineManager* self, uint64_t ticket, std::string key, WaitKind kind,
                           double seconds, Callback callback);
    static Routine Repeating(CoroutineManager* self, uint64_t ticket, std::string key,
                             double interval, int times, Callback callback, Callback finish);
    static void Run(const Callback& callback);

    uint64_t NewTicket();
    void Register(const std::string& key, uint64_t ticket, Routine routine);
    // A callback is due: it is no longer waiting, and its key's entry (if still its own) goes.
    void Done(uint64_t ticket, const std::string& key);

    std::map<std::string, Entry> m_CoroutineDic;
    std::unordered_set<uint64_t> m_Live;  // tickets of callbacks neither run nor stopped
    uint64_t m_NextTicket = 0;

    static Ref<CoroutineManager> m_Instance;
};

}  // namespace tessaly
