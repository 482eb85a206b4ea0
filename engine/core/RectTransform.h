#pragma once
// The placement of every object: a rectangle anchored in its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the pivot is the fraction of this
// rectangle that sits at the anchored position. The size is the size delta plus the anchors'
// spread of the parent's size. Local position is where the pivot sits in the parent's space
// (the parent's pivot at the origin). Rotation is Euler degrees; only z turns in the plane,
// x and y fold the picture (a y of 90 shows it edge-on, 180 mirrors it).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tessaly {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
    TESSALY_COMPONENT(RectTransform, Component)

public:
    static void Describe(TypeBuilder<RectTransform>& t);

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    Vector2 Pivot() const { return m_Pivot; }
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vector2 v) { ChangeField(m_AnchorMin, v); }
    void SetAnchorMax(Vector2 v) { ChangeField(m_AnchorMax, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        ChangeField(m_AnchorMin, min);
        ChangeField(m_AnchorMax, max);
    }
    void SetPivot(Vector2 v) { ChangeField(m_Pivot, v); }
    void SetAnchoredPosition(Vector2 v) { ChangeField(m_AnchoredPosition, v); }
    void SetSizeDelta(Vector2 v) { ChangeField(m_SizeDelta, v); }
    // Sets the actual size on one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vector2 size);

    // The rectangle in this object's own space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const;

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 LocalEulerAngles() const { return m_EulerAngles; }
    void SetLocalEulerAngles(Vector3 e) { ChangeField(m_EulerAngles, e); }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) { ChangeField(m_LocalScale, s); }

    // World space: top-level objects are placed in it directly.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    // The sum of the z rotations up the tree.
    float WorldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    Vector3 LossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldToLocal().Apply(world); }
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    void GetWorldCorners(Vector2 out[4]) const;

    // --- hierarchy, forwarded to the object ---
    RectTransform* Parent() const;
    size_t ChildCount() const;
    RectTransform* GetChild(size_t index) const;
    RectTransform* Find(std::string_view path) const;
    void SetParent(RectTransform* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

protected:
    bool WantsUpdate() const override { return false; }

private:
    Vector2 AnchorReference() const;  // where the anchors put the pivot, in the parent's space
    Vector2 ParentSize() const;

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};
    float m_PositionZ = 0;
    Vector3 m_EulerAngles{0, 0, 0};
    Vector3 m_LocalScale{1, 1, 1};
};

}  // namespace tessaly
