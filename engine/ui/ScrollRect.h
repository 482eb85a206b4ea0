#pragma once
// A view that the player drags to move its content. Content stays inside the view (Clamped),
// is pulled back with a rubber band (Elastic), or goes anywhere (Unrestricted). Normalized
// positions run 0..1: 0 shows the left or bottom end, 1 the right or top end.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventInterfaces.h"

namespace tessaly {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    TESSALY_COMPONENT(ScrollRect, Component)

public:
    static void Describe(TypeBuilder<ScrollRect>& t);

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* c) { m_Content = c; }
    // The view rectangle: the viewport, or this object's rect without one.
    RectTransform& ViewRect() const;
    void SetViewport(RectTransform* v) { m_Viewport = v; }
    bool Horizontal() const { return m_Horizontal; }
    bool Vertical() const { return m_Vertical; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType GetMovementType() const { return m_MovementType; }
    void SetMovementType(MovementType m) { m_MovementType = m; }
    bool IsDragging() const { return m_Dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }
    void StopMovement() { m_Velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Update() override;

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in the view's space, grown to the view where smaller
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedOnAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 p);

    bool m_Dragging = false;
    Vector2 m_PointerStartLocal;
    Vector2 m_ContentStartPosition;
    Vector2 m_PrevPosition;
    Vector2 m_Velocity;
};

}  // namespace tessaly
