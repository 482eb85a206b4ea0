/*
 * Works out what the canvas groups on an object and above it add up to. The three queries share
 * one upward walk and differ only in how they combine the groups: alpha is multiplied, the
 * switches are and-ed. With no enabled group on the way, the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace tessaly {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("m_Alpha", &CanvasGroup::m_Alpha)
        .Field("m_Interactable", &CanvasGroup::m_Interactable)
        .Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
        .Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups)
        .Field("m_Composited", &CanvasGroup::m_Composited);
}

namespace {
// Visits the enabled groups from object upwards, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& fn) {
    for (const GameObject* g = object; g; g = g->Parent()) {
        bool stop = false;
        for (auto& c : g->Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->Enabled()) continue;
            fn(*group);
            // Only marks the stop, so other groups on the same object still count before the walk
            // ends.
            if (group->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

// Two nested groups at 0.5 each give 0.25.
float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1;
    ForEachGroup(object, [&](CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool on = true;
    ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.Interactable(); });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool on = true;
    ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.BlocksRaycasts(); });
    return on;
}

}  // namespace tessaly
