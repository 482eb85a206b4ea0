/*
 * Lays root canvases over the screen and collects them in drawing order. FitToScreen takes its
 * scale from ScaleFactor and does nothing on a nested canvas. RootCanvases walks the scene from
 * the top and sorts what it finds.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace tessaly {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("m_SortingOrder", &Canvas::m_SortingOrder)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor);
}

float Canvas::ScaleFactor() const {
    // A disabled scaler is passed over, and the canvas's own factor applies.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
            Screen::Dpi());
    return m_ScaleFactor;
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so the canvas does not count itself. A disabled canvas above
    // does not make this one nested.
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    float s = ScaleFactor();
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    RectTransform& rt = Transform();
    rt.SetPivot({0.5f, 0.5f});
    rt.SetLocalEulerAngles({0, 0, 0});
    GameObject* parent = GetGameObject()->Parent();
    Vector3 parentScale = parent ? parent->Transform().LossyScale() : Vector3{1, 1, 1};
    // Dividing by the parent's scale cancels it: with s = 2 under a parent scaled by 4, the local
    // scale is 0.5. A parent scale of 0 is taken as 1 to avoid dividing by zero.
    rt.SetLocalScale({s / (parentScale.x != 0 ? parentScale.x : 1),
                      s / (parentScale.y != 0 ? parentScale.y : 1), 1});
    // A 1920 x 1080 screen at scale 2 gives a rect of 960 x 540, which the scale brings back to
    // full size.
    rt.SetSize(screen / s);
    Vector3 p = rt.Position();
    // With the pivot in the middle, the position is the screen's centre; z is kept.
    rt.SetPosition({screen.x / 2, screen.y / 2, p.z});
}

namespace {
void CollectRoots(GameObject* go, std::vector<Canvas*>& out) {
    // An inactive object ends its whole branch, while a disabled canvas is searched through, which
    // agrees with IsRootCanvas.
    if (!go->ActiveInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;  // canvases below a canvas draw as part of it
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) CollectRoots(go->Child(i), out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    std::vector<Canvas*> out;
    GameObject& root = world.SceneRoot();
    for (size_t i = 0; i < root.ChildCount(); ++i) CollectRoots(root.Child(i), out);
    // The sort must be stable, as canvases of equal order keep the scene order they were collected
    // in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return out;
}

}  // namespace tessaly
