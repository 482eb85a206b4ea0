/*
 * Turns an image component's sprite, colour and fill settings into triangles in the rectangle's
 * local space. PopulateMesh picks a builder by image type: a single quad, up to nine quads around
 * the border, or a fill cut to an amount. DrawingRect supplies the aspect-corrected rectangle to
 * the simple and filled types, while the sliced path takes the full one. CoversRectOpaquely
 * repeats those choices without building a mesh, so a change to what a type draws has to be
 * matched there.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace tessaly {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Type", &Image::m_Type)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect)
        .Field("m_FillCenter", &Image::m_FillCenter)
        .Field("m_FillMethod", &Image::m_FillMethod)
        .Field("m_FillAmount", &Image::m_FillAmount)
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_FillOrigin", &Image::m_FillOrigin)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    if (!m_Sprite) return;
    RectTransform& rt = Transform();
    // With both anchors at the same point the size delta is the size itself, so the picture's size
    // can be stored directly.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(m_Sprite->Size());
}

float Image::PreferredWidth() const {
    if (!m_Sprite) return 0;
    // Only the borders count for these types, because the middle column stretches to any width.
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return m_Sprite->Border().left + m_Sprite->Border().right;
    return static_cast<float>(m_Sprite->Width());
}

float Image::PreferredHeight() const {
    if (!m_Sprite) return 0;
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return m_Sprite->Border().bottom + m_Sprite->Border().top;
    return static_cast<float>(m_Sprite->Height());
}

// Shrinks one side so the picture keeps its proportions, and shifts the origin so the pivot stays
// where it was. A 200x100 rectangle with a 50x50 picture has ratios 2 and 1, so the width becomes
// 100 and, at pivot 0.5, x moves right by 50.
Rect Image::DrawingRect() const {
    Rect r = Transform().GetRect();
    if (!m_PreserveAspect || !m_Sprite || r.width <= 0 || r.height <= 0) return r;
    Vector2 pivot = Transform().Pivot();
    float spriteRatio = m_Sprite->Size().x / m_Sprite->Size().y;
    float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    mesh.picture = m_Sprite.get();
    Color c = DrawColor();
    switch (m_Type) {
        case ImageType::Simple:
            AddSimple(mesh, DrawingRect(), c);
            break;
        case ImageType::Sliced:
        case ImageType::Tiled:
            AddSliced(mesh, Transform().GetRect(), c);
            break;
        case ImageType::Filled:
            AddFilled(mesh, DrawingRect(), c);
            break;
    }
}

// May answer false for a mesh that does cover the rectangle, such as a radial fill at 1, but true
// has to be exact because what lies beneath can then be left out. The sliced types ignore
// m_PreserveAspect, as their mesh does.
bool Image::CoversRectOpaquely() const {
    if (DrawColor().a < 1 || (m_Sprite && !m_Sprite->IsOpaque())) return false;
    const bool wholeRect = !m_PreserveAspect || !m_Sprite;  // else DrawingRect narrows it
    switch (m_Type) {
        case ImageType::Simple:
            return wholeRect;
        case ImageType::Sliced:
        case ImageType::Tiled:
            return m_FillCenter;
        case ImageType::Filled:
            return wholeRect && m_FillAmount >= 1 &&
                   (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical);
    }
    return false;
}

void Image::AddSimple(UiMesh& mesh, Rect r, Color c) const {
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, c);
}

void Image::AddSliced(UiMesh& mesh, Rect r, Color c) const {
    if (!m_Sprite || m_Sprite->Border().IsZero()) {
        AddSimple(mesh, r, c);
        return;
    }
    SpriteBorder b = m_Sprite->Border();
    float w = m_Sprite->Size().x, h = m_Sprite->Size().y;
    // Borders wider than the rectangle shrink together, as a nine-slice must.
    float bl = b.left, br = b.right, bb = b.bottom, bt = b.top;
    // A rectangle 60 wide with borders of 40 and 40 gives s = 0.75, so each becomes 30 and the
    // middle column vanishes. The picture fractions below still use the unscaled borders, so
    // corners are squeezed, not cropped.
    if (bl + br > r.width && bl + br > 0) {
        float s = r.width / (bl + br);
        bl *= s;
        br *= s;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float s = r.height / (bb + bt);
        bb *= s;
        bt *= s;
    }
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    float vs[4] = {1, 1 - b.bottom / h, b.top / h, 0};  // picture rows run top down
    for (int ix = 0; ix < 3; ++ix) {
        for (int iy = 0; iy < 3; ++iy) {
            if (ix == 1 && iy == 1 && !m_FillCenter) continue;
            // Drops columns and rows with no extent, which come from a zero border or from borders
            // that fill the rectangle.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            // ys rises while vs falls, so the top-left picture corner pairs us[ix] with vs[iy +
            // 1].
            mesh.AddQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy + 1]},
                         {us[ix + 1], vs[iy]}, c);
        }
    }
}

namespace {

// Where a ray from c (inside or on the unit square) at the angle leaves the square.
Vector2 RayToSquareEdge(Vector2 c, float degrees) {
    float rad = degrees * kDeg2Rad;
    Vector2 v{std::cos(rad), std::sin(rad)};
    // A direction component this small counts as zero. From (0, 0) at 90 degrees the cosine may
    // round to a tiny negative number, and the left edge would then stop the ray at its own start.
    constexpr float kEps = 1e-5f;
    float t = 1e9f;
    if (v.x > kEps) t = std::min(t, (1 - c.x) / v.x);
    if (v.x < -kEps) t = std::min(t, (0 - c.x) / v.x);
    if (v.y > kEps) t = std::min(t, (1 - c.y) / v.y);
    if (v.y < -kEps) t = std::min(t, (0 - c.y) / v.y);
    return {std::clamp(c.x + v.x * t, 0.0f, 1.0f), std::clamp(c.y + v.y * t, 0.0f, 1.0f)};
}

// The wedge from `start` through `sweep` degrees (negative: clockwise) about c, as the outline
// points in sweep order, all in unit-square space.
std::vector<Vector2> Wedge(Vector2 c, float start, float sweep) {
    struct At {
        float along;
        Vector2 p;
    };
    std::vector<At> corners;
    const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float dir = sweep < 0 ? -1.0f : 1.0f;
    float span = std::fabs(sweep);
    for (Vector2 k : square) {
        Vector2 d = k - c;
        // When c is itself a corner, as in Radial90, that corner has no direction and is already
        // the hub of the fan.
        if (d.Length() < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * kRad2Deg;
        // Degrees travelled from start in the sweep's direction. The starts used here lie between
        // -180 and 270, so adding 720 keeps the value positive for fmod.
        float along = std::fmod((a - start) * dir + 720.0f, 360.0f);
        // Corners at either end of the sweep are left out because the two edge rays already land
        // on them.
        if (along > 1e-4f && along < span - 1e-4f) corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(),
              [](const At& x, const At& y) { return x.along < y.along; });
    std::vector<Vector2> out;
    out.push_back(RayToSquareEdge(c, start));
    for (auto& k : corners) out.push_back(k.p);
    out.push_back(RayToSquareEdge(c, start + sweep));
    return out;
}

}  // namespace

// Works in unit-square space, then maps each point to the rectangle and to the picture with the
// same fraction, so a partial fill cuts the picture instead of squeezing it. An amount of 0 adds
// no triangles.
void Image::AddFilled(UiMesh& mesh, Rect r, Color c) const {
    float f = math::Clamp01(m_FillAmount);
    if (f <= 0) return;
    auto toRect = [&](Vector2 n) { return Vector2{r.x + n.x * r.width, r.y + n.y * r.height}; };
    auto uvOf = [](Vector2 n) { return Vector2{n.x, 1 - n.y}; };

    if (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) {
        Vector2 lo{0, 0}, hi{1, 1};
        bool horizontal = m_FillMethod == FillMethod::Horizontal;
        bool fromFar = m_FillOrigin == 1;  // Right or Top
        // Binds to the one bound that moves. Horizontal from the right at 0.25 sets lo.x to 0.75,
        // so the quad spans 0.75 to 1.
        float& a = horizontal ? (fromFar ? lo.x : hi.x) : (fromFar ? lo.y : hi.y);
        a = fromFar ? 1 - f : f;
        mesh.AddQuad(toRect(lo), toRect(hi), uvOf({lo.x, hi.y}), uvOf({hi.x, lo.y}), c);
        return;
    }

    Vector2 centre;
    float start = 0, sweep = 0;
    bool cw = m_FillClockwise;
    if (m_FillMethod == FillMethod::Radial360) {
        static constexpr float kStarts[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
        centre = {0.5f, 0.5f};
        // The setter accepts any integer, so clamping keeps the table index in range.
        start = kStarts[std::clamp(m_FillOrigin, 0, 3)];
        sweep = (cw ? -360.0f : 360.0f) * f;
    } else if (m_FillMethod == FillMethod::Radial180) {
        static constexpr Vector2 kCentres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kNormals[4] = {90, 0, -90, 180};  // Bottom, Left, Top, Right
        int o = std::clamp(m_FillOrigin, 0, 3);
        centre = kCentres[o];
        // The normal points into the square, and a quarter turn from it lies along the edge.
        // Bottom and clockwise starts at 90 + 90 = 180, pointing left, and sweeps over the top to
        // the right.
        start = kNormals[o] + (cw ? 90.0f : -90.0f);
        sweep = (cw ? -180.0f : 180.0f) * f;
    } else {
        static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kBisectors[4] = {45, -45, -135, 135};
        int o = std::clamp(m_FillOrigin, 0, 3);
        centre = kCorners[o];
        start = kBisectors[o] + (cw ? 45.0f : -45.0f);
        sweep = (cw ? -90.0f : 90.0f) * f;
    }
    // Radial360 from the bottom, clockwise at 0.5, starts at -90 and sweeps -180. The outline is
    // (0.5, 0), (0, 0), (0, 1), (0.5, 1), which makes three triangles over the left half.
    std::vector<Vector2> outline = Wedge(centre, start, sweep);
    int hub = mesh.AddVertex(toRect(centre), c, uvOf(centre));
    int prev = mesh.AddVertex(toRect(outline[0]), c, uvOf(outline[0]));
    for (size_t i = 1; i < outline.size(); ++i) {
        int next = mesh.AddVertex(toRect(outline[i]), c, uvOf(outline[i]));
        mesh.AddTriangle(hub, prev, next);
        prev = next;
    }
}

}  // namespace tessaly
