/*
 * Walks a subtree of game objects to run layout, and reads the sizes its elements report.
 * Calculate goes children first, so a parent measures from finished child sizes; Control goes
 * parents first, so a child works in a rectangle its parent has already set. Property is the
 * shared reader behind the three size queries. Components that are disabled or marked for
 * destruction take no part in either.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace tessaly {
namespace {

// Calls fn for each enabled component of go that is an I, in component order.
template <class I, class F>
void ForEnabled(const GameObject* go, F&& fn) {
    for (auto& c : go->Components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && c->Enabled() && !c->IsMarkedForDestroy())
            fn(i);
}

template <class F>
void Calculate(GameObject* go, const F& fn) {
    // An inactive object ends the walk here, so nothing below it is measured either.
    if (!go->ActiveInHierarchy()) return;
    for (size_t i = 0; i < go->ChildCount(); ++i) Calculate(go->Child(i), fn);
    ForEnabled<ILayoutElement>(go, fn);
}

template <class F>
void Control(GameObject* go, const F& fn) {
    if (!go->ActiveInHierarchy()) return;
    // Two walks over the components: one that changes this object's own size must be done before
    // another divides that size among children, whatever order they sit in.
    ForEnabled<ILayoutController>(go, [&](ILayoutController* c) {
        if (c->ControlsSelf()) fn(c);
    });
    ForEnabled<ILayoutController>(go, [&](ILayoutController* c) {
        if (!c->ControlsSelf()) fn(c);
    });
    for (size_t i = 0; i < go->ChildCount(); ++i) Control(go->Child(i), fn);
}

template <class Get>
float Property(const RectTransform& rect, const Get& get, float fallback) {
    float result = fallback;
    int best = INT_MIN;
    ForEnabled<ILayoutElement>(rect.GetGameObject(), [&](ILayoutElement* e) {
        int priority = e->LayoutPriority();
        if (priority < best) return;
        float v = get(e);
        // Skipped before best is raised, so a high priority without an opinion cannot hide a lower
        // one: -1 at priority 5 and 30 at priority 0 give 30, while 20 at priority 5 gives 20.
        if (v < 0) return;
        if (priority > best) {
            best = priority;
            result = v;
        } else if (v > result) {
            result = v;
        }
    });
    return result;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    GameObject* go = rect.GetGameObject();
    Calculate(go, [](ILayoutElement* e) { e->CalculateLayoutInputHorizontal(); });
    Control(go, [](ILayoutController* c) { c->SetLayoutHorizontal(); });
    Calculate(go, [](ILayoutElement* e) { e->CalculateLayoutInputVertical(); });
    Control(go, [](ILayoutController* c) { c->SetLayoutVertical(); });
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Property(
        rect, [axis](ILayoutElement* e) { return axis == 0 ? e->MinWidth() : e->MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return Property(
        rect,
        [axis](ILayoutElement* e) {
            return axis == 0 ? std::max(e->MinWidth(), e->PreferredWidth())
                             : std::max(e->MinHeight(), e->PreferredHeight());
        },
        0);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(
        rect,
        [axis](ILayoutElement* e) { return axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(); },
        0);
}

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    bool ignored = false;
    ForEnabled<ILayoutIgnorer>(rect.GetGameObject(),
                               [&](ILayoutIgnorer* i) { ignored = ignored || i->IgnoreLayout(); });
    return ignored;
}

}  // namespace tessaly
