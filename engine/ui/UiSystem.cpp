#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiTree.h"

namespace tessaly {
namespace {

Renderer* g_Renderer = nullptr;
bool g_DrawOnDemand = false;
bool g_FrameDrawn = false;  // whether the renderer holds this frame
bool g_CheckLayout = false;

struct WorldUi;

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
        auto* g = AsUi<CanvasGroup>(c.get());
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
        if (auto* m = AsUi<RectMask2D>(c.get()); m && m->Enabled())
            clip = Intersect(clip, m->WorldClipRect());
    return clip;
}

// The screen-aligned box around a local box placed by m.
Rect BoundsOf(const Affine2D& m, const Rect& local) {
    const Vector2 corners[4] = {
        m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
        m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() &&
           outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

// A quad of a mesh (four corners as UiMesh::AddQuad makes them, already on the screen) as a
// screen rectangle: false when it is turned or sheared, or not one colour.
bool AsScreenRect(const UiVertex* q, UiRect& out) {
    constexpr float kEps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    const UiVertex &a = q[0], &b = q[1], &c = q[2], &d = q[3];
    // a-b and c-d are the quad's upright sides, a-d and b-c its level ones.
    if (!same(a.position.x, b.position.x) || !same(c.position.x, d.position.x) ||
        !same(a.position.y, d.position.y) || !same(b.position.y, c.position.y))
        return false;
    if (a.uv.x != b.uv.x || c.uv.x != d.uv.x || a.uv.y != d.uv.y || b.uv.y != c.uv.y) return false;
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    const float left = std::min(a.position.x, c.position.x);
    const float right = std::max(a.position.x, c.position.x);
    const float bottom = std::min(a.position.y, b.position.y);
    const float top = std::max(a.position.y, b.position.y);
    // Which corner landed top-left: mirrors swap the sides.
    const bool leftIsAB = a.position.x <= c.position.x;
    const bool topIsBC = b.position.y >= a.position.y;
    const int topLeft = leftIsAB ? (topIsBC ? 1 : 0) : (topIsBC ? 2 : 3);
    out.screen = {left, bottom, right - left, top - bottom};
    out.uvTopLeft = q[topLeft].uv;
    out.uvBottomRight = q[(topLeft + 2) % 4].uv;
    out.color = a.color;
    return true;
}

// What one frame draws, in drawing order: graphics, and the bounds of the layers of composited
// groups drawn between them.
struct DrawItem {
    enum class Kind : uint8_t { Graphic, BeginLayer, EndLayer };
    Graphic* graphic;  // null for a layer's bounds
    Affine2D toWorld;
    float alpha;               // a layer's: what it is laid over at
    std::optional<Rect> clip;  // world space
    Kind kind = Kind::Graphic;
    bool inLayer = false;
    Rect box;  // a layer's pixels, world space
};

bool IsComposited(const GameObject* go) {
    for (auto& c : go->Components())
        if (auto* g = AsUi<CanvasGroup>(c.get()); g && g->Enabled() && g->Composited()) return true;
    return false;
}

// The box of world space that a graphic's mesh stays inside; the whole of visible when not known.
Rect DrawnBox(const DrawItem& item, const Rect& visible) {
    std::optional<Rect> local = item.graphic->LocalDrawBounds();
    if (!local) return visible;
    Rect box = BoundsOf(item.toWorld, *local);
    return item.clip ? *Intersect(box, *item.clip) : box;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Walks the canvases in drawing order and keeps the graphics that can show: active, enabled,
// not faded out, and touching the screen and their mask.
struct CollectPass {
    Rect visible;  // the screen in world space
    std::vector<DrawItem>& out;
    bool allBoundsKnown = true;  // else a later frame may leave out more

    void Node(GameObject* go, float alpha, std::optional<Rect> clip, bool inLayer = false) {
        // An object marked for destroy is freed later without another counted change: a kept
        // list must not hold it.
        if (!go->ActiveInHierarchy() || go->IsMarkedForDestroy()) return;
        bool blocks = true;
        ApplyGroups(go, alpha, blocks);
        clip = ApplyMasks(go, clip);
        if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // nothing below shows
        if (!inLayer && alpha > 0 && alpha < 1 && IsComposited(go)) {
            // Drawn whole into a layer, laid over the frame at the group's alpha.
            const size_t begin = out.size();
            out.push_back({nullptr, {}, alpha, clip, DrawItem::Kind::BeginLayer, false, {}});
            Contents(go, 1, clip, true);
            if (out.size() == begin + 1) {
                out.pop_back();
                return;
            }
            Rect box = DrawnBox(out[begin + 1], visible);
            for (size_t i = begin + 2; i < out.size(); ++i)
                if (out[i].graphic) box = Union(box, DrawnBox(out[i], visible));
            out[begin].box = box;
            out.push_back({nullptr, {}, alpha, clip, DrawItem::Kind::EndLayer, false, {}});
            return;
        }
        Contents(go, alpha, clip, inLayer);
    }

    void Contents(GameObject* go, float alpha, const std::optional<Rect>& clip, bool inLayer) {
        if (alpha > 0) {
            const Rect area = clip ? *Intersect(visible, *clip) : visible;
            for (auto& c : go->Components()) {
                auto* g = AsUi<Graphic>(c.get());
                if (!g || !g->Enabled() || g->IsMarkedForDestroy()) continue;
                const Affine2D toWorld = g->Transform().LocalToWorld();
                std::optional<Rect> local = g->LocalDrawBounds();
                if (!local)
                    allBoundsKnown = false;
                else if (!Overlaps(BoundsOf(toWorld, *local), area))
                    continue;
                out.push_back({g, toWorld, alpha, clip, DrawItem::Kind::Graphic, inLayer, {}});
            }
        }
        for (size_t i = 0; i < go->ChildCount(); ++i) Node(go->Child(i), alpha, clip, inLayer);
    }
};

// What a root canvas drew last, kept while nothing under it changes: walking thousands of
// objects only to find them off the screen or under a mask then happens once, not every frame.
struct CanvasDrawList {
    Ref<Canvas> canvas;
    uint64_t changes = 0;
    Rect visible;
    bool reusable = false;
    std::vector<DrawItem> items;
};

struct WorldUi {
    EventSystem events;
    std::vector<CanvasDrawList> drawLists;
    std::vector<DrawItem> frame;  // kept for its capacity
};

// Whether the item paints every pixel of the screen opaquely, hiding all drawn before it.
bool HidesWhatIsUnder(const DrawItem& item, const Rect& visible) {
    if (!item.graphic || item.inLayer) return false;  // a layer may be laid over half faded
    if (item.alpha < 1 || (item.clip && !Covers(*item.clip, visible))) return false;
    const Graphic& g = *item.graphic;
    if (!g.CoversRectOpaquely()) return false;
    const Affine2D& m = item.toWorld;
    if (m.b != 0 || m.c != 0) return false;  // turned: its box is not its rectangle
    return Covers(BoundsOf(m, g.Transform().GetRect()), visible);
}

struct DrawPass {
    Renderer& renderer;
    Vector2 cameraOffset;
    UiMesh mesh;
    std::optional<Rect> currentClip;  // screen space
    bool clipSet = false;
    bool layerOpen = false;
    float fadeInLayer = 1;  // what a layer the renderer could not open is faded by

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

    void Draw(const DrawItem& item) {
        if (item.kind == DrawItem::Kind::BeginLayer) {
            const Rect box{item.box.x - cameraOffset.x, item.box.y - cameraOffset.y, item.box.width,
                           item.box.height};
            layerOpen = renderer.BeginLayer(box);
            // Without a layer each piece fades on its own.
            fadeInLayer = layerOpen ? 1 : item.alpha;
            return;
        }
        if (item.kind == DrawItem::Kind::EndLayer) {
            if (layerOpen) renderer.EndLayer(item.alpha);
            layerOpen = false;
            fadeInLayer = 1;
            return;
        }
        mesh.Clear();
        item.graphic->PopulateMesh(mesh);
        if (mesh.indices.empty()) return;
        bool visible = false;
        for (UiVertex& v : mesh.vertices) {
            v.position = item.toWorld.Apply(v.position) - cameraOffset;
            v.color.a *= item.alpha * fadeInLayer;
            visible = visible || v.color.a > 0;
        }
        if (!visible) return;
        SetClip(item.clip);
        if (!mesh.OnlyQuads()) {
            renderer.DrawTriangles(mesh.picture, mesh.vertices.data(),
                                   static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                                   static_cast<int>(mesh.indices.size()));
            return;
        }
        // Rectangles go as rectangles; what is turned keeps its two triangles.
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (size_t q = 0; q < mesh.quads; ++q) {
            const UiVertex* corners = mesh.vertices.data() + 4 * q;
            UiRect rect;
            if (AsScreenRect(corners, rect))
                renderer.DrawRect(mesh.picture, rect);
            else
                renderer.DrawTriangles(mesh.picture, corners, 4, kQuad, 6);
        }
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
            auto* g = AsUi<Graphic>(c.get());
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

// The placement of every object under a root, to tell whether a layout moved anything.
struct Placement {
    const RectTransform* rect;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    bool operator==(const Placement&) const = default;
};

void Snapshot(const GameObject* go, std::vector<Placement>& out) {
    const RectTransform& t = go->Transform();
    out.push_back(
        {&t, t.AnchorMin(), t.AnchorMax(), t.Pivot(), t.AnchoredPosition(), t.SizeDelta()});
    for (size_t i = 0; i < go->ChildCount(); ++i) Snapshot(go->Child(i), out);
}

// Lays out a canvas that no change was counted under, and reports what the layout moved: a
// change some setter did not count.
void CheckUnchangedLayout(Canvas& canvas) {
    std::vector<Placement> before, after;
    Snapshot(canvas.GetGameObject(), before);
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas.Transform());
    Snapshot(canvas.GetGameObject(), after);
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!(before[i] == after[i])) {
            Log::Error("UiSystem: a layout input changed without being counted",
                       before[i].rect->GetGameObject()->Path());
            return;
        }
}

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
            UpdateLayout();
            g_FrameDrawn = false;
            if (!g_Renderer || g_DrawOnDemand) return;
            DrawFrame(*g_Renderer);
            g_Renderer->Present();
            g_FrameDrawn = true;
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

void UiSystem::SetDrawOnDemand(bool on) {
    g_DrawOnDemand = on;
}

void UiSystem::EnsureFrameDrawn() {
    if (g_FrameDrawn || !g_Renderer) return;
    UpdateLayout();
    DrawFrame(*g_Renderer);
    g_Renderer->Present();
    g_FrameDrawn = true;
}

bool UiSystem::FrameDrawn() {
    return g_FrameDrawn;
}

void UiSystem::SetLayoutCheck(bool on) {
    g_CheckLayout = on;
}

void UiSystem::UpdateLayout() {
    World* w = World::Current();
    if (!w) return;
    for (Canvas* c : Canvas::RootCanvases(*w)) {
        c->FitToScreen();
        const uint64_t changes = c->GetGameObject()->ChangeCount();
        if (c->LaidOutAt() == changes) {
            // A missed count stays wrong until the next counted change: every few passes find it.
            static unsigned skipped = 0;
            if (g_CheckLayout && ++skipped % 4 == 0) CheckUnchangedLayout(*c);
            continue;
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(c->Transform());
        // What the layout itself moved is its result, not a change to lay out again.
        c->SetLaidOutAt(c->GetGameObject()->ChangeCount());
    }
}

void UiSystem::DrawFrame(Renderer& renderer) {
    renderer.SetClip(nullptr);
    renderer.Clear(renderer.ClearColor());
    World* w = World::Current();
    if (!w) return;
    auto installed = Installed().find(w);
    std::shared_ptr<WorldUi> state =
        installed != Installed().end() ? installed->second.lock() : nullptr;
    if (!state) state = std::make_shared<WorldUi>();  // drawn without the hooks: nothing kept
    const Vector2 camera = Camera::MainOffset();
    const Rect visible{camera.x, camera.y, static_cast<float>(renderer.Width()),
                       static_cast<float>(renderer.Height())};
    std::vector<CanvasDrawList>& lists = state->drawLists;
    std::erase_if(lists, [](const CanvasDrawList& l) { return !l.canvas; });
    std::vector<DrawItem>& items = state->frame;
    items.clear();
    for (Canvas* c : Canvas::RootCanvases(*w)) {
        auto list = std::find_if(lists.begin(), lists.end(),
                                 [c](const CanvasDrawList& l) { return l.canvas.Get() == c; });
        if (list == lists.end()) {
            CanvasDrawList fresh;
            fresh.canvas = c;
            list = lists.insert(lists.end(), std::move(fresh));
        }
        const uint64_t changes = c->GetGameObject()->ChangeCount();
        if (!list->reusable || list->changes != changes || !(list->visible == visible)) {
            list->items.clear();
            CollectPass collect{visible, list->items};
            collect.Node(c->GetGameObject(), 1, {});
            list->reusable = collect.allBoundsKnown;
            list->changes = changes;
            list->visible = visible;
        }
        items.insert(items.end(), list->items.begin(), list->items.end());
    }
    // A picture over the whole screen hides everything drawn before it (a level's background
    // over the level-select screen).
    size_t first = items.size();
    while (first > 0 && !HidesWhatIsUnder(items[first - 1], visible)) --first;
    if (first > 0) --first;
    DrawPass pass{renderer, camera, {}, {}, false};
    for (size_t i = first; i < items.size(); ++i) pass.Draw(items[i]);
    renderer.SetClip(nullptr);
}

}  // namespace tessaly
