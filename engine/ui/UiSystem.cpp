#include "engine/ui/UiSystem.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiTree.h"

namespace tessaly {
namespace {

Renderer* g_Renderer = nullptr;

struct WorldUi {
    EventSystem events;
};

// Per-world state lives in the hooks' captures and so dies with the world; this map only
// finds it again, and its weak entries expire with it.
std::map<World*, std::weak_ptr<WorldUi>>& Installed() {
    static std::map<World*, std::weak_ptr<WorldUi>> installed;
    return installed;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The groups on one object, applied to what came from above.
void ApplyGroups(const GameObject* go, float& alpha, bool& blocks) {
    for (auto& c : go->Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (g->IgnoreParentGroups()) {
            alpha = g->Alpha();
            blocks = g->BlocksRaycasts();
        } else {
            alpha *= g->Alpha();
            blocks = blocks && g->BlocksRaycasts();
        }
    }
}

std::optional<Rect> ApplyMasks(const GameObject* go, std::optional<Rect> clip) {
    for (auto& c : go->Components())
        if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->Enabled())
            clip = Intersect(clip, m->WorldClipRect());
    return clip;
}

struct DrawPass {
    Renderer& renderer;
    Vector2 cameraOffset;
    UiMesh mesh;
    std::optional<Rect> currentClip;  // screen space
    bool clipSet = false;

    void SetClip(const std::optional<Rect>& worldClip) {
        std::optional<Rect> screen;
        if (worldClip)
            screen = Rect{worldClip->x - cameraOffset.x, worldClip->y - cameraOffset.y,
                          worldClip->width, worldClip->height};
        if (clipSet && screen == currentClip) return;
        clipSet = true;
        currentClip = screen;
        renderer.SetClip(screen ? &*screen : nullptr);
    }

    void Node(GameObject* go, float alpha, std::optional<Rect> clip) {
        if (!go->ActiveInHierarchy()) return;
        bool blocks = true;
        ApplyGroups(go, alpha, blocks);
        clip = ApplyMasks(go, clip);
        if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // nothing below shows
        if (alpha > 0) {
            for (auto& c : go->Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->Enabled() || g->IsMarkedForDestroy()) continue;
                Draw(*g, alpha, clip);
            }
        }
        for (size_t i = 0; i < go->ChildCount(); ++i) Node(go->Child(i), alpha, clip);
    }

    void Draw(Graphic& g, float alpha, const std::optional<Rect>& clip) {
        mesh.Clear();
        g.PopulateMesh(mesh);
        if (mesh.indices.empty()) return;
        Affine2D m = g.Transform().LocalToWorld();
        bool visible = false;
        for (UiVertex& v : mesh.vertices) {
            v.position = m.Apply(v.position) - cameraOffset;
            v.color.a *= alpha;
            visible = visible || v.color.a > 0;
        }
        if (!visible) return;
        SetClip(clip);
        renderer.DrawTriangles(mesh.picture, mesh.vertices.data(),
                               static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                               static_cast<int>(mesh.indices.size()));
    }
};

struct RaycastPass {
    Vector2 worldPoint;
    Vector2 screenPoint;
    int depth = 0;
    std::vector<RaycastResult>& out;

    void Node(GameObject* go, bool blocks, std::optional<Rect> clip) {
        if (!go->ActiveInHierarchy()) return;
        float alpha = 1;
        ApplyGroups(go, alpha, blocks);
        clip = ApplyMasks(go, clip);
        bool inside = !clip || clip->Contains(worldPoint);
        for (auto& c : go->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->Enabled() || g->IsMarkedForDestroy()) continue;
            ++depth;
            if (!blocks || !inside || !g->RaycastTarget()) continue;
            Affine2D m = g->Transform().LocalToWorld();
            if (std::fabs(m.Determinant()) < 1e-12f) continue;
            if (!g->HitsLocalPoint(m.Inverse().Apply(worldPoint))) continue;
            RaycastResult r;
            r.gameObject = go;
            r.graphic = g;
            r.screenPosition = screenPoint;
            r.worldPosition = worldPoint;
            r.depth = depth;
            out.push_back(r);
        }
        // Masked-out children still count for depth, so keep walking.
        for (size_t i = 0; i < go->ChildCount(); ++i) Node(go->Child(i), blocks, clip);
    }
};

}  // namespace

namespace ui_detail {

void CollectRaycastHits(World& world, Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    RaycastPass pass{screenPoint + Camera::MainOffset(), screenPoint, 0, out};
    for (Canvas* c : Canvas::RootCanvases(world)) pass.Node(c->GetGameObject(), true, {});
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.depth > b.depth;
    });
}

EventSystem* EventSystemOf(World& world) {
    auto it = Installed().find(&world);
    if (it == Installed().end()) return nullptr;
    auto state = it->second.lock();
    return state ? &state->events : nullptr;
}

}  // namespace ui_detail

void UiSystem::Install(World& world) {
    auto& installed = Installed();
    std::erase_if(installed, [](auto& kv) { return kv.second.expired(); });
    if (installed.count(&world)) return;
    auto state = std::make_shared<WorldUi>();
    installed[&world] = state;
    World* w = &world;
    world.AddHook(
        FrameStage::Input,
        [state, w] {
            UpdateLayout();
            state->events.ProcessFrame(*w);
        },
        -100);
    world.AddHook(
        FrameStage::Draw,
        [state] {
            if (!g_Renderer) return;
            UpdateLayout();
            DrawFrame(*g_Renderer);
            g_Renderer->Present();
        },
        0);
    world.AddHook(
        FrameStage::EndOfFrame, [state] { Input::EndFrame(); }, 1000);
}

void UiSystem::SetRenderer(Renderer* renderer) {
    g_Renderer = renderer;
}
Renderer* UiSystem::GetRenderer() {
    return g_Renderer;
}

void UiSystem::UpdateLayout() {
    World* w = World::Current();
    if (!w) return;
    for (Canvas* c : Canvas::RootCanvases(*w)) {
        c->FitToScreen();
        LayoutRebuilder::ForceRebuildLayoutImmediate(c->Transform());
    }
}

void UiSystem::DrawFrame(Renderer& renderer) {
    renderer.SetClip(nullptr);
    renderer.Clear(renderer.ClearColor());
    World* w = World::Current();
    if (!w) return;
    DrawPass pass{renderer, Camera::MainOffset(), {}, {}, false};
    for (Canvas* c : Canvas::RootCanvases(*w)) pass.Node(c->GetGameObject(), 1, {});
    renderer.SetClip(nullptr);
}

}  // namespace tessaly
