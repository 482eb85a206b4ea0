/*
 * Measures and places the children of row, column and grid layout groups. The horizontal input
 * pass gathers the children into m_RectChildren, and the later passes reuse that list, so it has
 * to run first. Input passes store minimum, preferred and flexible totals for each axis; the row
 * and column groups read them back when they hand out space, while the grid works out its cells
 * afresh from the current size. Placement ends in SetChildAlongAxis, which measures positions from
 * the left and top edges.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace tessaly {
namespace {
// Axis 0 is x and width, axis 1 is y and height, here and in the methods below.
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Put(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

void RectOffset::Describe(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("m_Padding", &LayoutGroup::m_Padding)
        .Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
}

// Rebuilds the list from scratch, skipping children that are inactive, being destroyed or ignored
// by layout. It holds plain pointers that later passes follow without checking, so it is good only
// while those children exist.
void LayoutGroup::CollectChildren() {
    m_RectChildren.clear();
    GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        if (!child->ActiveInHierarchy() || child->IsMarkedForDestroy()) continue;
        if (LayoutUtility::IsIgnored(child->Transform())) continue;
        m_RectChildren.push_back(&child->Transform());
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    m_TotalMin[axis] = min;
    m_TotalPreferred[axis] = preferred;
    m_TotalFlexible[axis] = flexible;
}

// The alignment is numbered row by row, three to a row. Value 5 gives 5 % 3 = 2, so 1.0 (right),
// and 5 / 3 = 1, so 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Returns where the content begins, from the left or top edge. With width 300, padding 10 and 10,
// content 180 and centre alignment, the surplus is 100 and the start is 10 + 50 = 60. Content too
// large makes the surplus negative, and any alignment but the first then moves the start back past
// the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
    float available = Get(Transform().Size(), axis);
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top) +
           surplus * GetAlignmentOnAxis(axis);
}

// Keeps the child's own size and changes only where it sits.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Get(child.SizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Anchored to the left (x) or top (y) edge, with the pivot placed from there.
    Vector2 amin = child.AnchorMin(), amax = child.AnchorMax();
    // Both anchors get the same value, so the size delta written below is the child's size on this
    // axis. The other axis keeps its anchors.
    Put(amin, axis, axis == 0 ? 0.0f : 1.0f);
    Put(amax, axis, axis == 0 ? 0.0f : 1.0f);
    child.SetAnchors(amin, amax);
    Vector2 sd = child.SizeDelta();
    Put(sd, axis, size);
    child.SetSizeDelta(sd);
    Vector2 ap = child.AnchoredPosition();
    Vector2 pivot = child.Pivot();
    // Positions count downwards on y while anchored y grows upwards, hence the signs. With pos 10,
    // size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    Put(ap, axis, axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y));
    child.SetAnchoredPosition(ap);
}

// --- horizontal or vertical ------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing)
        .Field("m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth)
        .Field("m_ChildForceExpandHeight",
               &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight)
        .Field("m_ChildControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth)
        .Field("m_ChildControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its slot never shrinks below it.
    if (!controlSize) {
        min = Get(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their slot grows, though their own size stays.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding =
        static_cast<float>(axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction, such as the width of a vertical
    // group. Sizes there combine by maximum; along the stack they add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : m_RectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, and the last has none. Children of 50 and 70 with
    // spacing 10 and padding 20 give 20 + 60 + 80 - 10 = 150.
    if (!alongOtherAxis && !m_RectChildren.empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child's minimum may exceed its preferred size, so the total is raised to keep preferred at
    // or above minimum, which the interpolation in SetChildrenAlongAxis relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for the same axis. Across the stack each child is
// fitted on its own; along it the children share the space in list order.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Get(Transform().Size(), axis);
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    if (alongOtherAxis) {
        float innerSize =
            size - static_cast<float>(axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
        for (RectTransform* child : m_RectChildren) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 200 and an inner size of 180, a child of minimum 50 and preferred 100 gets
            // 100, or 180 if it is flexible. The inner std::max keeps the upper bound from falling
            // below the lower, which std::clamp requires.
            float required =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The slot may be larger than a child that keeps its own size, so the child is
                // aligned inside it.
                float offsetInCell = (required - Get(child->SizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    // Spare space goes to alignment when no child is flexible, and otherwise to the flexible
    // children by weight. A surplus of 100 over weights 1 and 3 gives a multiplier of 25, so they
    // gain 25 and 75. GetStartOffset adds the padding itself, so it is taken off the total first.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? m_Padding.Horizontal()
                                                                        : m_Padding.Vertical()));
        else
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // How far children grow from minimum to preferred. With totals of 100 and 200 and a size of
    // 150 it is 0.5; below the minimum total it is 0 and the children run past the end. The test
    // avoids dividing by zero when the totals are equal.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = math::Clamp01((size - GetTotalMinSize(axis)) /
                                   (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : m_RectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize =
            math::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->SizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay evenly
        // laid out.
        pos += childSize + m_Spacing;
    }
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call refreshes the child list, so it has to come before the measuring.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

// --- grid --------------------------------------------------------------------------------------

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("m_CellSize", &GridLayoutGroup::m_CellSize)
        .Field("m_Spacing", &GridLayoutGroup::m_Spacing)
        .Field("m_StartCorner", &GridLayoutGroup::m_StartCorner)
        .Field("m_StartAxis", &GridLayoutGroup::m_StartAxis)
        .Field("m_Constraint", &GridLayoutGroup::m_Constraint)
        .Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
}

namespace {
// Rounds up: 7 items in rows of 3 give 9 / 3 = 3 rows. A divisor of 0 or less returns n.
int CeilDiv(int n, int d) {
    return d <= 0 ? n : (n + d - 1) / d;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(m_RectChildren.size());
    int count = std::max(1, m_ConstraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        // A free grid can narrow to one column but prefers a roughly square block: 10 children
        // give a root of 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(m_Padding.Horizontal());
    // Each column counts one cell and one gap, and the extra gap comes off at the end. Three
    // columns of 100 with spacing 10 need 320 plus padding.
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * minColumns - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * preferredColumns - m_Spacing.x, -1,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(m_RectChildren.size());
    int count = std::max(1, m_ConstraintCount);
    int minRows = 0;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        minRows = CeilDiv(n, count);
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        minRows = count;
    } else {
        // The row count follows from the current width, so the width has to be settled before this
        // pass runs.
        float width = Transform().Size().x;
        int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - m_Padding.Horizontal() + m_Spacing.x + 0.001f) /
                                           (m_CellSize.x + m_Spacing.x))));
        minRows = CeilDiv(n, cellCountX);
    }
    float minSpace = static_cast<float>(m_Padding.Vertical()) +
                     (m_CellSize.y + m_Spacing.y) * minRows - m_Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

// Both layout passes place the cells on both axes, because the arrangement depends on width and
// height together and either may have changed since the last pass.
void GridLayoutGroup::SetLayoutHorizontal() {
    SetCells();
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCells();
}

void GridLayoutGroup::SetCells() {
    int n = static_cast<int>(m_RectChildren.size());
    // The clamps below use n as an upper bound with 1 as the lower, so an empty list has to leave
    // here.
    if (n == 0) return;
    Vector2 size = Transform().Size();
    int cellCountX = 1, cellCountY = 1;
    int count = std::max(1, m_ConstraintCount);
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        cellCountX = count;
        if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        cellCountY = count;
        if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
    } else {
        // Adding one spacing makes up for the last cell having no gap after it, and the small
        // constant keeps rounding from losing a cell that fits exactly. For space 320, cell 100
        // and spacing 10, 330.001 / 110 floors to 3.
        auto fit = [](float space, float cell, float spacing) {
            if (cell + spacing <= 0) return INT_MAX;
            return std::max(
                1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
        };
        cellCountX = fit(size.x - m_Padding.Horizontal(), m_CellSize.x, m_Spacing.x);
        cellCountY = fit(size.y - m_Padding.Vertical(), m_CellSize.y, m_Spacing.y);
    }
    // The corner number holds two choices: the remainder picks left or right, the quotient top or
    // bottom.
    int cornerX = static_cast<int>(m_StartCorner) % 2;
    int cornerY = static_cast<int>(m_StartCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (m_StartAxis == GridAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells really used, so alignment centres the visible block and not empty
        // columns. Five children in a grid that fits 4 by 3 use 4 columns and 2 rows.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
    }
    Vector2 required{actualX * m_CellSize.x + (actualX - 1) * m_Spacing.x,
                     actualY * m_CellSize.y + (actualY - 1) * m_Spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        // With 4 cells to a line, child 6 lands in column 2, row 1 when rows fill first, and in
        // column 1, row 2 when columns do.
        if (m_StartAxis == GridAxis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the column for a right-hand start: with 4 columns, column 0 becomes 3. The next
        // line does the same for rows.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Children take the cell size on both axes, whatever sizes they report themselves.
        SetChildAlongAxis(*m_RectChildren[i], 0, start.x + (m_CellSize.x + m_Spacing.x) * px,
                          m_CellSize.x);
        SetChildAlongAxis(*m_RectChildren[i], 1, start.y + (m_CellSize.y + m_Spacing.y) * py,
                          m_CellSize.y);
    }
}

}  // namespace tessaly
