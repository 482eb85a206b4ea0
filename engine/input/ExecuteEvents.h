#pragma once
// Sending a pointer event to an object's handlers, and finding the object that takes it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventInterfaces.h"

namespace tessaly {

class ExecuteEvents {
public:
    // The handlers of type H on target: enabled components of an active object.
    template <class H>
    static std::vector<H*> Handlers(GameObject* target) {
        std::vector<H*> out;
        if (!target || !target->ActiveInHierarchy()) return out;
        for (auto& c : target->Components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->Enabled() && !c->IsMarkedForDestroy())
                out.push_back(h);
        return out;
    }
    template <class H>
    static bool CanHandle(GameObject* target) {
        return !Handlers<H>(target).empty();
    }
    // Calls every handler of type H on target; whether there was one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
        std::vector<H*> handlers = Handlers<H>(target);
        for (H* h : handlers) (h->*fn)(e);
        return !handlers.empty();
    }
    // start or its nearest ancestor with a handler of type H; nullptr when none has one.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g; g = g->Parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }
    // Executes on GetEventHandler(start) and returns that object (nullptr when none).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& e,
                                        void (H::*fn)(PointerEventData&)) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, e, fn);
        return target;
    }
};

}  // namespace tessaly
