/*
 * Finds or makes trigger entries by event type and runs the ones that match an incoming event.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"

namespace tessaly {

void EventTriggerEntry::Describe(TypeBuilder<EventTriggerEntry>& t) {
    t.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) {
    t.Field("m_Delegates", &EventTrigger::m_Delegates);
}

// The reference points into m_Delegates, so it holds only until the list next grows or shrinks.
EventTriggerEntry& EventTrigger::Entry(EventTriggerType type) {
    for (auto& e : m_Delegates)
        if (e.eventID == type) return e;
    m_Delegates.push_back({});
    m_Delegates.back().eventID = type;
    return m_Delegates.back();
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // Copies: a call may add entries or bindings while this runs.
    std::vector<PersistentCall> calls;
    std::vector<UiEvent<PointerEventData&>> listeners;
    for (auto& entry : m_Delegates) {
        // Several entries may carry the same type, and all of them run.
        if (entry.eventID != type) continue;
        calls.insert(calls.end(), entry.callback.begin(), entry.callback.end());
        listeners.push_back(entry.listeners);
    }
    // Template calls of all matching entries come before the first code listener, whichever entry
    // each belongs to.
    for (const PersistentCall& c : calls) c.Invoke();
    for (auto& l : listeners) l.Invoke(e);
}

}  // namespace tessaly
