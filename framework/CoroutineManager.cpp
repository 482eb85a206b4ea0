/*
 * Runs callbacks after a delay or at intervals, optionally under a key by which they can be
 * replaced or removed. Each timed call takes a ticket, builds a routine and hands both to
 * Register, which starts it and files it under its key if it is still waiting. The set of live
 * tickets tells a routine whether it has been cancelled, and the ticket in a key's entry tells
 * whether that entry is still its own.
 */
#include "framework/CoroutineManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/StartupObject.h"

namespace tessaly {

Ref<CoroutineManager> CoroutineManager::m_Instance;

CoroutineManager* CoroutineManager::Instance() {
    return ManagerInstance(m_Instance);
}

void CoroutineManager::Run(const Callback& callback) {
    if (!callback) return;
    // A failing callback must not take the manager's other work with it.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed callback failed: ") + e.what(), "CoroutineManager");
    } catch (...) {
        Log::Error("A timed callback failed with an unknown exception", "CoroutineManager");
    }
}

// The key and callback are taken by value because a coroutine keeps its parameters across waits; a
// reference could outlive the caller's string.
Routine CoroutineManager::Delayed(CoroutineManager* self, uint64_t ticket, std::string key,
                                  WaitKind kind, double seconds, Callback callback) {
    if (kind == WaitKind::RealSeconds)
        co_await RealSeconds(seconds);
    else if (kind == WaitKind::GameSeconds)
        co_await Seconds(seconds);
    else
        co_await NextFrame();
    // The entry goes before the callback runs, so a callback that schedules new work under the
    // same key does not make Register stop this routine while it is running.
    self->Done(ticket, key);
    Run(callback);
}

Routine CoroutineManager::Repeating(CoroutineManager* self, uint64_t ticket, std::string key,
                                    double interval, int times, Callback callback,
                                    Callback finish) {
    // The callback comes before the wait, and finish after the last one: with interval 2 and times
    // 3 it runs at 0, 2 and 4 seconds, and finish at 6. With times 0 or less, finish runs at once.
    for (int i = 0; i < times; ++i) {
        Run(callback);
        if (!self->m_Live.contains(ticket)) co_return;  // stopped or replaced by the callback
        co_await Seconds(interval);
    }
    self->Done(ticket, key);
    Run(finish);
}

uint64_t CoroutineManager::NewTicket() {
    uint64_t ticket = ++m_NextTicket;
    // Must be live before the routine starts, since Repeating checks the ticket right after its
    // first callback.
    m_Live.insert(ticket);
    return ticket;
}

void CoroutineManager::Register(const std::string& key, uint64_t ticket, Routine routine) {
    // Started first: it runs at once up to its first wait, and may end right there.
    RoutineId id = StartRoutine(std::move(routine));
    // A Repeating with times 0 calls Done inside StartRoutine, so its ticket is already gone here
    // and nothing is filed.
    bool waiting = id != 0 && m_Live.contains(ticket);
    if (!waiting) m_Live.erase(ticket);
    if (key.empty()) return;
    // The older work under this key is stopped even when the new routine has already ended.
    Remove(key);
    if (waiting) m_CoroutineDic[key] = Entry{id, ticket};
}

void CoroutineManager::Done(uint64_t ticket, const std::string& key) {
    m_Live.erase(ticket);
    if (key.empty()) return;
    auto it = m_CoroutineDic.find(key);
    // The ticket must match, or a finishing routine could erase a newer entry under the same key.
    if (it != m_CoroutineDic.end() && it->second.ticket == ticket) m_CoroutineDic.erase(it);
}

void CoroutineManager::DelayFrame(Callback callback, const std::string& key) {
    uint64_t ticket = NewTicket();
    Register(key, ticket, Delayed(this, ticket, key, WaitKind::Frame, 0, std::move(callback)));
}

void CoroutineManager::DelayTime(float seconds, Callback callback, const std::string& key) {
    uint64_t ticket = NewTicket();
    Register(key, ticket,
             Delayed(this, ticket, key, WaitKind::GameSeconds, seconds, std::move(callback)));
}

void CoroutineManager::DelayRealTime(float seconds, Callback callback, const std::string& key) {
    uint64_t ticket = NewTicket();
    Register(key, ticket,
             Delayed(this, ticket, key, WaitKind::RealSeconds, seconds, std::move(callback)));
}

void CoroutineManager::Repeat(float interval, int times, Callback callback, Callback finish,
                              const std::string& key) {
    uint64_t ticket = NewTicket();
    Register(key, ticket,
             Repeating(this, ticket, key, interval, times, std::move(callback), std::move(finish)));
}

// Takes no key or ticket, so Remove cannot reach this routine.
RoutineId CoroutineManager::AddCoroutine(Routine routine) {
    return StartRoutine(std::move(routine));
}

void CoroutineManager::Remove(const std::string& key) {
    auto it = m_CoroutineDic.find(key);
    if (it == m_CoroutineDic.end()) return;
    Entry entry = it->second;
    m_CoroutineDic.erase(it);
    // Cancelling the ticket lets a Repeating that is removed from its own callback see it and
    // return.
    m_Live.erase(entry.ticket);
    StopRoutine(entry.routine);
}

void CoroutineManager::RemoveAll() {
    m_CoroutineDic.clear();
    m_Live.clear();
    // Also needed for work without a key, which has no entry to stop it by.
    StopAllRoutines();
}

}  // namespace tessaly
