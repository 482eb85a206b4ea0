#pragma once
// Base of everything the UI draws: a colour and whether hit tests see it.
//
// A graphic fills a mesh in its own rectangle's space; the UI pass maps it to the screen,
// multiplies in the canvas groups' alpha and cuts it to the rect masks above it.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

class RectTransform;
class Sprite;

// Triangles of one graphic, positions in its rectangle's local space.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    const Sprite* picture = nullptr;  // lives at least as long as the graphic's next change
    size_t quads = 0;                 // how many AddQuad made

    void Clear() {
        vertices.clear();
        indices.clear();
        picture = nullptr;
        quads = 0;
    }
    // Whether the mesh is AddQuad's quads alone: quad i is vertices 4i..4i+3 (its corners at
    // min, (min.x, max.y), max, (max.x, min.y)) and indices 6i..6i+5.
    bool OnlyQuads() const { return vertices.size() == 4 * quads && indices.size() == 6 * quads; }
    int AddVertex(Vector2 position, Color color, Vector2 uv) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // An axis-aligned quad; uvMin is the picture fraction at (min.x, max.y) — the top-left.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
};

class Graphic : public Component {
    TESSALY_COMPONENT(Graphic, Component)

public:
    static void Describe(TypeBuilder<Graphic>& t);
    uint32_t SystemRoles() const override { return ui_roles::kGraphic; }

    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    // A second colour multiplied into the drawn one and never saved: a button's tint and
    // cross-fades use it, so the graphic's own colour stays what code and tweens set.
    Color TintColor() const { return m_TintColor; }
    void SetTintColor(Color c) { m_TintColor = c; }
    // Moves the tint to color over duration seconds (real time when ignoreTimeScale); without
    // useAlpha only the colour channels change. A new cross-fade replaces a running one.
    void CrossFadeColor(Color color, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The colour the mesh is drawn with before canvas-group alpha.
    Color DrawColor() const;
    // Fills mesh with this graphic's triangles in local space; the default fills the rect.
    virtual void PopulateMesh(UiMesh& mesh);
    // Whether a point in local space hits this graphic (the rectangle by default).
    virtual bool HitsLocalPoint(Vector2 localPoint) const;
    // A box in local space the mesh stays inside, so the UI pass can leave out a graphic that
    // is off the screen or outside its mask without making the mesh: the rectangle by default;
    // nullopt while it is not known before the mesh is made.
    virtual std::optional<Rect> LocalDrawBounds() const;
    // Whether the mesh covers the whole rectangle in fully opaque pixels (before canvas-group
    // alpha), so nothing drawn under it can show.
    virtual bool CoversRectOpaquely() const { return DrawColor().a >= 1; }

protected:
    bool WantsUpdate() const override { return false; }

    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Color m_TintColor = Color::White();

private:
    void StartTintFade(Color target, float duration, bool ignoreTimeScale, bool colour, bool alpha);
    RoutineId m_FadeRoutine = 0;
};

}  // namespace tessaly
