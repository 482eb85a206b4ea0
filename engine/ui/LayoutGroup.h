/*
 * Stacks or grids child rectangles in four calls: measure across, place across, measure down,
 * place down. A measuring call leaves minimum, preferred and flexible totals for its axis, which
 * the size getters hand to the layout parent; a placing call then works inside the rectangle the
 * group was given. Being both element and controller is what lets one group nest inside another.
 * The child list is refreshed by the horizontal pass, so that pass has to come first in each
 * round. Where an axis is passed, 0 means x and 1 means y.
 */
#pragma once
// Layout groups: place and size the active children of their rectangle.
//
// Positions are measured from the parent's top-left corner inside the padding; a placed child
// gets its anchors moved to that edge (left on x, top on y) on the axes the group drives.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

class RectTransform;

// Inner margins in layout units (negative values are allowed).
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    // Both sides as one number: left 10 and right -4 give 6, and the sum itself can be negative.
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static void Describe(TypeBuilder<RectOffset>& t);
};

// Still abstract: the two placing methods of ILayoutController have no body here, and vertical
// measuring keeps its empty default until a derived group overrides it.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
    TESSALY_COMPONENT(LayoutGroup, Component)

public:
    static void Describe(TypeBuilder<LayoutGroup>& t);
    uint32_t SystemRoles() const override {
        return ui_roles::kLayoutElement | ui_roles::kLayoutController;
    }

    const RectOffset& Padding() const { return m_Padding; }
    void SetPadding(RectOffset p) { ChangeField(m_Padding, p); }
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor a) { ChangeField(m_ChildAlignment, a); }

    void CalculateLayoutInputHorizontal() override;
    // These six getters compute nothing. They return what the last measuring call stored, so a
    // change in a child does not show until the group is measured again.
    float MinWidth() const override { return m_TotalMin[0]; }
    float PreferredWidth() const override { return m_TotalPreferred[0]; }
    float FlexibleWidth() const override { return m_TotalFlexible[0]; }
    float MinHeight() const override { return m_TotalMin[1]; }
    float PreferredHeight() const override { return m_TotalPreferred[1]; }
    float FlexibleHeight() const override { return m_TotalFlexible[1]; }

protected:
    bool WantsUpdate() const override { return false; }

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of this size (padding not included) starts on the axis.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float GetTotalPreferredSize(int axis) const { return m_TotalPreferred[axis]; }
    float GetTotalMinSize(int axis) const { return m_TotalMin[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexible[axis]; }
    // Static, so neither form can read this group's padding, spacing or alignment; the caller has
    // to work those into pos beforehand.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    // Borrowed pointers: an entry is good only while its child lives, so the list must not be
    // relied on across changes to the children.
    std::vector<RectTransform*> m_RectChildren;  // refreshed by each horizontal pass

private:
    // Indexed by axis. They start at 0, so a group that was never measured reports 0, which counts
    // as a size, and not -1, which would mean no opinion. Being private, they are read by derived
    // groups through the GetTotal methods.
    float m_TotalMin[2] = {0, 0};
    float m_TotalPreferred[2] = {0, 0};
    float m_TotalFlexible[2] = {0, 0};
};

// Shared by the vertical and horizontal groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    TESSALY_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

public:
    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

    float Spacing() const { return m_Spacing; }
    void SetSpacing(float s) { ChangeField(m_Spacing, s); }
    bool ChildForceExpandWidth() const { return m_ChildForceExpandWidth; }
    bool ChildForceExpandHeight() const { return m_ChildForceExpandHeight; }
    bool ChildControlWidth() const { return m_ChildControlWidth; }
    bool ChildControlHeight() const { return m_ChildControlHeight; }
    void SetChildForceExpandWidth(bool on) { ChangeField(m_ChildForceExpandWidth, on); }
    void SetChildForceExpandHeight(bool on) { ChangeField(m_ChildForceExpandHeight, on); }
    void SetChildControlWidth(bool on) { ChangeField(m_ChildControlWidth, on); }
    void SetChildControlHeight(bool on) { ChangeField(m_ChildControlHeight, on); }

protected:
    // The two arguments are independent: axis picks the dimension being worked on, isVertical
    // tells which kind of group is asking. Axis 1 with isVertical true runs along the stack, axis
    // 0 with isVertical true runs across it.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TESSALY_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TESSALY_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// The numbers carry the position: the low bit is the right side and the next bit the lower side,
// so LowerRight is 2 + 1 = 3. Reordering the names would break that.
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of one size, filled along the start axis from the start corner.
class GridLayoutGroup : public LayoutGroup {
    TESSALY_COMPONENT(GridLayoutGroup, LayoutGroup)

public:
    static void Describe(TypeBuilder<GridLayoutGroup>& t);

    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 s) { ChangeField(m_CellSize, s); }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 s) { m_Spacing = s; }
    GridCorner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(GridCorner c) { ChangeField(m_StartCorner, c); }
    GridAxis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(GridAxis a) { ChangeField(m_StartAxis, a); }
    GridConstraint Constraint() const { return m_Constraint; }
    void SetConstraint(GridConstraint c) { ChangeField(m_Constraint, c); }
    int ConstraintCount() const { return m_ConstraintCount; }
    // A count below 1 is stored as 1: both 0 and -5 become 1, while 4 stays 4.
    void SetConstraintCount(int n) { ChangeField(m_ConstraintCount, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing{0, 0};
    GridCorner m_StartCorner = GridCorner::UpperLeft;
    GridAxis m_StartAxis = GridAxis::Horizontal;
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;

private:
    void SetCells();
};

}  // namespace tessaly
