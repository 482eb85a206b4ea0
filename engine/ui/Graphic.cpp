/*
 * Provides the base of drawn UI parts: a plain quad over the rectangle, a hit test against it, and
 * a tint that can fade over time. The drawn colour is the graphic's own multiplied by the tint, so
 * fades and button states leave m_Color alone. Both CrossFade calls go through StartTintFade,
 * which keeps at most one fade running.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace tessaly {

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    ++quads;
    // The v coordinate is flipped: the corners at min.y take uvMax.y and those at max.y take
    // uvMin.y.
    int a = AddVertex({min.x, min.y}, color, {uvMin.x, uvMax.y});
    int b = AddVertex({min.x, max.y}, color, {uvMin.x, uvMin.y});
    int c = AddVertex({max.x, max.y}, color, {uvMax.x, uvMin.y});
    int d = AddVertex({max.x, min.y}, color, {uvMax.x, uvMax.y});
    // The two triangles share the diagonal from a to c and wind the same way.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("m_Color", &Graphic::m_Color).Field("m_RaycastTarget", &Graphic::m_RaycastTarget);
}

Color Graphic::DrawColor() const {
    // A colour alpha of 0.5 under a tint alpha of 0.5 draws at 0.25.
    return {m_Color.r * m_TintColor.r, m_Color.g * m_TintColor.g, m_Color.b * m_TintColor.b,
            m_Color.a * m_TintColor.a};
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    Rect r = Transform().GetRect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, DrawColor());
}

bool Graphic::HitsLocalPoint(Vector2 localPoint) const {
    return Transform().GetRect().Contains(localPoint);
}

std::optional<Rect> Graphic::LocalDrawBounds() const {
    return Transform().GetRect();
}

namespace {
Routine FadeTint(Graphic* g, Color from, Color to, float duration, bool real) {
    float t = 0;
    while (t < duration) {
        // Waits before the first step, so the tint stays at its start value until the next frame.
        co_await NextFrame();
        t += real ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // The clamp makes the last step land exactly on the target: with a duration of 0.1 and t
        // at 0.12, the ratio 1.2 becomes 1.
        g->SetTintColor(Color::Lerp(from, to, math::Clamp01(t / duration)));
    }
}
}  // namespace

void Graphic::StartTintFade(Color target, float duration, bool ignoreTimeScale, bool colour,
                            bool alpha) {
    // Starts from the tint as it is now, so a fade that replaces another goes on without a jump.
    Color from = m_TintColor;
    Color to = from;
    // Channels that were not asked for keep their current value as the target.
    if (colour) to = {target.r, target.g, target.b, from.a};
    if (alpha) to.a = target.a;
    // The old fade has to stop first, or both would write the tint each frame.
    if (m_FadeRoutine) StopRoutine(m_FadeRoutine);
    m_FadeRoutine = 0;
    // A fade of nothing, or one that cannot run (no live object), lands at once.
    if (duration <= 0 || !GetGameObject()->ActiveInHierarchy()) {
        m_TintColor = to;
        return;
    }
    m_FadeRoutine = StartRoutine(FadeTint(this, from, to, duration, ignoreTimeScale));
}

void Graphic::CrossFadeColor(Color color, float duration, bool ignoreTimeScale, bool useAlpha) {
    StartTintFade(color, duration, ignoreTimeScale, true, useAlpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The three ones are placeholders: with colour off, only the alpha is read.
    StartTintFade({1, 1, 1, alpha}, duration, ignoreTimeScale, false, true);
}

}  // namespace tessaly
