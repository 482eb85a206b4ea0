/*
 * Fallbacks for renderers that override neither rectangles nor layers: a rectangle becomes two
 * indexed triangles through the backend's own DrawTriangles, and layers are refused.
 */
#include "engine/render/Renderer.h"

namespace tessaly {

void Renderer::DrawRect(const Sprite* picture, const UiRect& r) {
    const float x0 = r.screen.xMin(), x1 = r.screen.xMax();
    const float y0 = r.screen.yMin(), y1 = r.screen.yMax();
    // Screen y runs up but picture y runs down, so the y0 corners take br.y.
    const Vector2 tl = r.uvTopLeft, br = r.uvBottomRight;
    // Corners and triangles in the order UiMesh::AddQuad makes them.
    const UiVertex corners[4] = {{{x0, y0}, r.color, {tl.x, br.y}},
                                 {{x0, y1}, r.color, tl},
                                 {{x1, y1}, r.color, {br.x, tl.y}},
                                 {{x1, y0}, r.color, br}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(picture, corners, 4, kIndices, 6);
}

bool Renderer::BeginLayer(const Rect&) {
    return false;
}

// Nothing to lay down, since BeginLayer above opens no layer.
void Renderer::EndLayer(float) {}

}  // namespace tessaly
