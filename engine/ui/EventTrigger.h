/*
 * Declares a component that takes pointer events and hands each one to the entries bound to its
 * type. Every handler does the same thing: it passes its own event type to Run, which looks
 * through m_Delegates. Templates fill an entry's callback list, while code adds to its listeners,
 * usually through Entry.
 */
#pragma once
// Pointer events bound in templates: each entry names an event type and the calls to make.
// Taking every pointer event, it also takes drags from the objects above it, as such
// triggers do.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace tessaly {

// EventTrigger's handlers raise ten of these: enter, exit, down, up, click, drop and the four drag
// stages. A new handler must pass the matching value, as Run compares nothing else.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// One event type with two lists. Only the type and the callback list are described as fields;
// listeners exist at run time alone.
struct EventTriggerEntry {
    // An entry made without a type answers clicks. Entry overwrites this right after adding a new
    // one.
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<PersistentCall> callback;  // from the template
    UiEvent<PointerEventData&> listeners;  // added by code
    static void Describe(TypeBuilder<EventTriggerEntry>& t);
};

// Each interface makes the object a receiver of that event even when no entry is bound to it; Run
// then simply finds nothing to call.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
    TESSALY_COMPONENT(EventTrigger, Component)

public:
    static void Describe(TypeBuilder<EventTrigger>& t);

    // Gives direct access to the list. Entries added here can repeat a type: Run runs them all,
    // while Entry returns only the first.
    std::vector<EventTriggerEntry>& Triggers() { return m_Delegates; }
    // The first entry of this type, made when missing.
    EventTriggerEntry& Entry(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Run(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }

protected:
    // Work happens only when an event arrives, so no per-frame update is asked for.
    bool WantsUpdate() const override { return false; }

    std::vector<EventTriggerEntry> m_Delegates;

private:
    // Calls the bindings and listeners of every entry of this type, working on copies so that
    // handlers may change the entries.
    void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace tessaly
