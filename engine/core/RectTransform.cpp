/*
 * Works out where a rectangle lies from its stored anchors, pivot, offsets, rotation and scale.
 * Sizes, matrices and world values are not cached here but computed on each call by walking up the
 * parents, so they cost more the deeper the object lies. The size, position and world rotation
 * setters run the same formulas backwards, so their result depends on the anchors, pivot and
 * parents as they are at the call.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tessaly {

// "pos" and "size" name the anchored position and the size delta, not the local position or the
// actual size.
void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::m_AnchorMin)
        .Field("anchorMax", &RectTransform::m_AnchorMax)
        .Field("pivot", &RectTransform::m_Pivot)
        .Field("pos", &RectTransform::m_AnchoredPosition)
        .Field("size", &RectTransform::m_SizeDelta)
        .Field("z", &RectTransform::m_PositionZ)
        .Field("rotation", &RectTransform::m_EulerAngles)
        .Field("scale", &RectTransform::m_LocalScale);
}

Vector2 RectTransform::ParentSize() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? p->Transform().Size() : Vector2{0, 0};
}

Vector2 RectTransform::Size() const {
    Vector2 ps = ParentSize();
    // With anchors from 0 to 1, a parent 300 wide and a delta of -20, the width is 280. Where both
    // anchors are equal, the delta alone is the size.
    return {m_SizeDelta.x + (m_AnchorMax.x - m_AnchorMin.x) * ps.x,
            m_SizeDelta.y + (m_AnchorMax.y - m_AnchorMin.y) * ps.y};
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    return {-m_Pivot.x * s.x, -m_Pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 ps = ParentSize();
    Vector2 delta = m_SizeDelta;
    // Solves Size() for the delta: a width of 100 with anchors 0.5 apart in a parent 300 wide
    // stores 100 - 150 = -50.
    if (axis == Axis::Horizontal)
        delta.x = size - (m_AnchorMax.x - m_AnchorMin.x) * ps.x;
    else
        delta.y = size - (m_AnchorMax.y - m_AnchorMin.y) * ps.y;
    ChangeField(m_SizeDelta, delta);
}

void RectTransform::SetSize(Vector2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

Vector2 RectTransform::AnchorReference() const {
    GameObject* p = GetGameObject()->Parent();
    if (!p) return {0, 0};
    Rect pr = p->Transform().GetRect();
    // When the anchors are apart, the pivot picks the point between them. Anchors 0 and 1 with
    // pivot 0.25 give 0.25; in a parent 200 wide with a centred pivot, whose rectangle starts at
    // -100, x is -100 + 50 = -50.
    Vector2 a{m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x,
              m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Vector3 RectTransform::LocalPosition() const {
    Vector2 p = AnchorReference() + m_AnchoredPosition;
    return {p.x, p.y, m_PositionZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    ChangeField(m_AnchoredPosition, Vector2{p.x, p.y} - AnchorReference());
    ChangeField(m_PositionZ, p.z);
}

Affine2D RectTransform::LocalMatrix() const {
    Vector3 lp = LocalPosition();
    // x and y rotations fold the plane: their cosines scale the other axis.
    float fx = std::cos(m_EulerAngles.y * kDeg2Rad);
    float fy = std::cos(m_EulerAngles.x * kDeg2Rad);
    return Affine2D::TRS({lp.x, lp.y}, m_EulerAngles.z, {m_LocalScale.x * fx, m_LocalScale.y * fy});
}

Affine2D RectTransform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    // Each ancestor goes on the left, because the child's matrix must act on a point first.
    for (GameObject* p = GetGameObject()->Parent(); p; p = p->Parent())
        m = p->Transform().LocalMatrix() * m;
    return m;
}

Vector3 RectTransform::Position() const {
    Vector2 p = LocalToWorld().Apply({0, 0});
    float z = m_PositionZ;
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        z += g->Transform().m_PositionZ;
    return {p.x, p.y, z};
}

void RectTransform::SetPosition(Vector3 p) {
    GameObject* parent = GetGameObject()->Parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    // The inverse brings the point into the parent's space. If the parent's world matrix is flat,
    // Inverse returns zeros, and x and y land on the parent's pivot.
    Vector2 local = parent->Transform().WorldToLocal().Apply({p.x, p.y});
    // Depth bypasses the matrices, as Position() adds it up unscaled.
    float parentZ = parent->Transform().Position().z;
    SetLocalPosition({local.x, local.y, p.z - parentZ});
}

float RectTransform::WorldRotationZ() const {
    float z = m_EulerAngles.z;
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        z += g->Transform().m_EulerAngles.z;
    return z;
}

void RectTransform::SetWorldRotationZ(float degrees) {
    GameObject* parent = GetGameObject()->Parent();
    float parentRot = parent ? parent->Transform().WorldRotationZ() : 0;
    Vector3 e = m_EulerAngles;
    // Not wrapped: under a parent at 350, asking for 10 stores -340, which shows the same as 20.
    e.z = degrees - parentRot;
    ChangeField(m_EulerAngles, e);
}

Vector3 RectTransform::LossyScale() const {
    Vector3 s = m_LocalScale;
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent()) {
        // Multiplies axis by axis and ignores rotation, so it is not the true stretch when a
        // turned child lies under an unevenly scaled parent.
        Vector3 ps = g->Transform().m_LocalScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Rect r = GetRect();
    Affine2D m = LocalToWorld();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMin(), r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.yMin()});
}

RectTransform* RectTransform::Parent() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? &p->Transform() : nullptr;
}

size_t RectTransform::ChildCount() const { return GetGameObject()->ChildCount(); }

RectTransform* RectTransform::GetChild(size_t index) const {
    GameObject* c = GetGameObject()->Child(index);
    return c ? &c->Transform() : nullptr;
}

RectTransform* RectTransform::Find(std::string_view path) const {
    GameObject* g = GetGameObject()->Find(path);
    return g ? &g->Transform() : nullptr;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    GetGameObject()->SetParent(parent ? parent->GetGameObject() : nullptr, worldPositionStays);
}

int RectTransform::SiblingIndex() const { return GetGameObject()->SiblingIndex(); }
void RectTransform::SetSiblingIndex(int index) { GetGameObject()->SetSiblingIndex(index); }
void RectTransform::SetAsLastSibling() { GetGameObject()->SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { GetGameObject()->SetAsFirstSibling(); }

}  // namespace tessaly
