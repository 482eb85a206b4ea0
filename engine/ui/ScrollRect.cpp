/*
 * Turns pointer drags and elapsed time into moves of the content's anchored position. A drag
 * records where pointer and content began, and later drag events place the content from those
 * starting points. Update tracks speed during the drag and, after release, pulls the content back
 * or lets it glide, depending on the movement type. Limits come from comparing content and view as
 * boxes in the view's own space, while positions belong to the content parent's space, so pointer
 * travel is carried across through world space. Normalized positions are read and set from the
 * same two boxes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessaly {
namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Grows with the overshoot but levels off towards viewSize, and keeps the sign of its input. In a
// view of 100 an overshoot of 100 gives 100 * (1 - 1 / 1.55), about 35.5, and 1000 gives about
// 84.6. A view without size gives 0, which avoids the division.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("m_Content", &ScrollRect::m_Content)
        .Field("m_Viewport", &ScrollRect::m_Viewport)
        .Field("m_Horizontal", &ScrollRect::m_Horizontal)
        .Field("m_Vertical", &ScrollRect::m_Vertical)
        .Field("m_MovementType", &ScrollRect::m_MovementType)
        .Field("m_Elasticity", &ScrollRect::m_Elasticity)
        .Field("m_Inertia", &ScrollRect::m_Inertia)
        .Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate);
}

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = m_Viewport.Get()) return *v;
    return Transform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = ViewRect().GetRect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* content = m_Content.Get();
    if (!content) return ViewBounds();
    Vector2 corners[4];
    content->GetWorldCorners(corners);
    Affine2D toView = ViewRect().WorldToLocal();
    Bounds b{toView.Apply(corners[0]), toView.Apply(corners[0])};
    for (auto& c : corners) {
        Vector2 p = toView.Apply(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view about its pivot.
    Bounds view = ViewBounds();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.Size(), axis) - At(b.Size(), axis);
        if (excess > 0) {
            // Shifts the centre so that the pivot's edge stays put. With a view 100 high and
            // content spanning 60..100 with pivot y 1, excess is 60 and the centre moves from 80
            // to 50, so the box becomes 0..100 and its top is still at 100.
            float centre =
                (At(b.min, axis) + At(b.max, axis)) / 2 - excess * (At(pivot, axis) - 0.5f);
            float half = At(view.Size(), axis) / 2;
            At(b.min, axis) = centre - half;
            At(b.max, axis) = centre + half;
        }
    }
    return b;
}

// Gives the correction that would close a gap at an edge after the content moved by delta, and
// zero on an axis that is switched off or fully covered. View 0..100 and content -200..100 moved
// by -30 leave the top at 70, so the offset is 30. ContentBounds returns a box at least as large
// as the view, so the two edges of an axis cannot both show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? m_Horizontal : m_Vertical)) continue;
        float mn = At(content.min, axis) + At(delta, axis);
        float mx = At(content.max, axis) + At(delta, axis);
        if (mn > At(view.min, axis) + 0.001f)
            At(offset, axis) = At(view.min, axis) - mn;
        else if (mx < At(view.max, axis) - 0.001f)
            At(offset, axis) = At(view.max, axis) - mx;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    Vector2 cur = content->AnchoredPosition();
    if (!m_Horizontal) p.x = cur.x;
    if (!m_Vertical) p.y = cur.y;
    content->SetAnchoredPosition(p);
}

Vector2 ScrollRect::NormalizedPosition() const {
    Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(content.Size(), axis) - At(view.Size(), axis);
        // With nothing hidden there is no range to divide by, so the answer is one of the two
        // ends.
        if (hidden <= 0.001f)
            At(out, axis) = At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(content.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

// Puts the content's lower edge value * hidden below the view's. View 0..100, content 300 long and
// value 1 give hidden 200 and wantedMin -200, which brings the content's top to 100. The position
// is set directly and not through SetContentAnchoredPosition, so this moves an axis even when it
// is switched off.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);  // sizes must be current
    Bounds view = ViewBounds();
    Bounds bounds = ContentBounds();
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    float wantedMin = At(view.min, axis) - value * hidden;
    // The view's space and the content's parent space agree up to the view's own placement;
    // move by the difference measured in the view's space, scaled into the parent's.
    float shift = wantedMin - At(bounds.min, axis);
    if (std::fabs(shift) < 0.001f) return;
    Vector2 worldShift =
        ViewRect().LocalToWorld().ApplyVector(axis == 0 ? Vector2{shift, 0} : Vector2{0, shift});
    RectTransform* parent = content->Parent();
    Vector2 parentShift = parent ? parent->WorldToLocal().ApplyVector(worldShift) : worldShift;
    Vector2 ap = content->AnchoredPosition();
    content->SetAnchoredPosition(ap + parentShift);
    // A leftover glide would carry the content away from the place just set.
    m_Velocity = {0, 0};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    m_Velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !IsActiveAndEnabled() || !m_Content) return;
    m_PointerStartLocal = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position,
                                                             m_PointerStartLocal);
    m_ContentStartPosition = m_Content->AnchoredPosition();
    m_PrevPosition = m_ContentStartPosition;
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || e.button != 0 || !IsActiveAndEnabled() || !m_Content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local))
        return;
    // Pointer travel in the view's space, carried into the content's parent space.
    Vector2 worldDelta = ViewRect().LocalToWorld().ApplyVector(local - m_PointerStartLocal);
    RectTransform* parent = m_Content->Parent();
    Vector2 delta = parent ? parent->WorldToLocal().ApplyVector(worldDelta) : worldDelta;
    // Counted from the start of the drag and not from the previous event, so a correction made for
    // one event does not pile up in the next.
    Vector2 position = m_ContentStartPosition + delta;
    Vector2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
    if (m_MovementType == MovementType::Clamped) {
        position += offset;
    } else if (m_MovementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    m_Dragging = false;
}

void ScrollRect::Update() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (!m_Dragging && (offset.x != 0 || offset.y != 0 || m_Velocity.x != 0 || m_Velocity.y != 0)) {
        Vector2 position = content->AnchoredPosition();
        if (m_MovementType == MovementType::Clamped) {
            position += offset;
            m_Velocity = {0, 0};
        } else if (m_MovementType == MovementType::Elastic && (offset.x != 0 || offset.y != 0)) {
            // Springs back over about the elasticity time.
            float k = m_Elasticity > 0 ? 1 - std::exp(-dt / (m_Elasticity * 0.3f)) : 1;
            // An exponential step only approaches its goal, so the last half unit is taken whole
            // and the spring comes to an end.
            bool close = std::fabs(offset.x) < 0.5f && std::fabs(offset.y) < 0.5f;
            position += close ? offset : offset * std::clamp(k, 0.0f, 1.0f);
            m_Velocity = {0, 0};
        } else if (m_Inertia && dt > 0) {
            // Raised to dt so that the loss per second does not depend on the frame rate: with a
            // rate of 0.135, a speed of 1000 is down to 135 after one second, in one step or in
            // sixty.
            m_Velocity = m_Velocity * std::pow(m_DecelerationRate, dt);
            if (m_Velocity.Length() < 1) m_Velocity = {0, 0};
            position += m_Velocity * dt;
        } else {
            m_Velocity = {0, 0};
        }
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        Vector2 now = content->AnchoredPosition();
        Vector2 v = (now - m_PrevPosition) / dt;
        // Blends the speed over several frames, so one jerky frame before release does not decide
        // the glide alone. A dt of 0.02 takes a fifth of the new speed; 0.1 or more takes all of
        // it.
        m_Velocity = Vector2::Lerp(m_Velocity, v, std::min(1.0f, dt * 10));
    }
    m_PrevPosition = content->AnchoredPosition();
}

}  // namespace tessaly
