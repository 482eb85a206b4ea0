#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace tessaly {
namespace {

template <class I>
std::vector<I*> EnabledOf(const GameObject* go) {
    std::vector<I*> out;
    for (auto& c : go->Components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && c->Enabled() && !c->IsMarkedForDestroy())
            out.push_back(i);
    return out;
}

void Calculate(GameObject* go, const std::function<void(ILayoutElement*)>& fn) {
    if (!go->ActiveInHierarchy()) return;
    for (size_t i = 0; i < go->ChildCount(); ++i) Calculate(go->Child(i), fn);
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(go)) fn(e);
}

void Control(GameObject* go, const std::function<void(ILayoutController*)>& fn) {
    if (!go->ActiveInHierarchy()) return;
    auto controllers = EnabledOf<ILayoutController>(go);
    for (ILayoutController* c : controllers)
        if (c->ControlsSelf()) fn(c);
    for (ILayoutController* c : controllers)
        if (!c->ControlsSelf()) fn(c);
    for (size_t i = 0; i < go->ChildCount(); ++i) Control(go->Child(i), fn);
}

float Property(const RectTransform& rect, const std::function<float(ILayoutElement*)>& get,
               float fallback) {
    float result = fallback;
    int best = INT_MIN;
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(rect.GetGameObject())) {
        int priority = e->LayoutPriority();
        if (priority < best) continue;
        float v = get(e);
        if (v < 0) continue;
        if (priority > best) {
            best = priority;
            result = v;
        } else if (v > result) {
            result = v;
        }
    }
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
    for (ILayoutIgnorer* i : EnabledOf<ILayoutIgnorer>(rect.GetGameObject()))
        if (i->IgnoreLayout()) return true;
    return false;
}

}  // namespace tessaly
