/*
 * Builds small UI trees and checks where layout groups place children, how content fitters size
 * their parents and how wrapped text reports its height. The group tests set up the components and
 * then run a rebuild before reading any rectangle, because the expected sizes exist only after
 * that pass. Positions go through FromParentTopLeft, so expectations count rightwards and
 * downwards from the corner, as the padding does. Text heights are compared with what Fonts gives
 * for the same string and size, so no pixel height of a font is written down here.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

// The rectangle of go in its parent's space, measured from the parent's top-left corner.
Rect FromParentTopLeft(GameObject* go) {
    // Local y grows upwards, so the top distance is the parent's yMax minus the child's upper
    // edge. With centred pivots, a 50 x 20 child at (0, 0) in a 200 x 100 parent gives left 0 - 25
    // + 100 = 75 and top 50 - (0 + 10) = 40. The object must have a parent, as Parent() is
    // dereferenced unchecked.
    RectTransform& rt = go->Transform();
    Rect parent = rt.Parent()->GetRect();
    Rect own = rt.GetRect();
    Vector3 p = rt.LocalPosition();
    float left = p.x + own.x - parent.x;
    float top = parent.yMax() - (p.y + own.yMax());
    return {left, top, own.width, own.height};
}

// The object starts at 1 x 1, so any larger size found later came from the layout pass and its
// preferred size, not from its creation.
GameObject* Sized(UiWorld& ui, const std::string& name, GameObject* parent, Vector2 preferred) {
    GameObject* go = ui.Make(name, parent, {1, 1});
    auto* e = go->AddComponent<LayoutElement>();
    e->SetPreferredWidth(preferred.x);
    e->SetPreferredHeight(preferred.y);
    return go;
}

// The fitter sizes the panel from what the group asks for: the widest child plus side padding, and
// the sum of heights plus spacing and padding. That makes 130 x 155 here, from a panel that starts
// at 10 x 10.
TEST(LayoutTest, VerticalGroupWithPaddingFitsItsContent) {
    UiWorld ui;
    GameObject* panel = ui.Make("Panel", nullptr, {10, 10});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, and four different values make a swapped side show up
    // in the checks below.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    auto* fitter = panel->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    fitter->SetVerticalFit(FitMode::PreferredSize);
    GameObject* a = Sized(ui, "A", panel, {100, 50});
    GameObject* b = Sized(ui, "B", panel, {80, 30});
    GameObject* hidden = Sized(ui, "Hidden", panel, {500, 500});
    // An inactive child must take neither room nor spacing. If it counted, the panel would be 530
    // wide and 660 high.
    hidden->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel->Transform());

    EXPECT_FLOAT_EQ(panel->Transform().Size().x, 10 + 20 + 100);
    EXPECT_FLOAT_EQ(panel->Transform().Size().y, 30 + 40 + 50 + 5 + 30);
    Rect ra = FromParentTopLeft(a), rb = FromParentTopLeft(b);
    EXPECT_FLOAT_EQ(ra.x, 10);
    EXPECT_FLOAT_EQ(ra.y, 30);
    EXPECT_FLOAT_EQ(ra.width, 100);
    EXPECT_FLOAT_EQ(ra.height, 50);
    EXPECT_FLOAT_EQ(rb.y, 30 + 50 + 5);
    EXPECT_FLOAT_EQ(rb.width, 80);  // not expanded, so its own preferred width
}

// Padding leaves 180 x 80 for the child, so 130 x 60 is spare. Upper left uses none of it, the
// middle half (10 + 65 = 75, 10 + 30 = 40) and lower right all of it (140, 70).
TEST(LayoutTest, ChildAlignmentPlacesUncontrolledChildren) {
    struct Case {
        TextAnchor alignment;
        float left, top;
    };
    // A 200 x 100 group, one 50 x 20 child, padding 10 all round.
    const Case cases[] = {{TextAnchor::UpperLeft, 10, 10},
                          {TextAnchor::MiddleCenter, 75, 40},
                          {TextAnchor::LowerRight, 140, 70}};
    for (const Case& c : cases) {
        UiWorld ui;
        GameObject* panel = ui.Make("Panel", nullptr, {200, 100});
        auto* group = panel->AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        // With control off the group moves the child but leaves its 50 x 20 size alone, which is
        // why the child needs no LayoutElement.
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetChildAlignment(c.alignment);
        GameObject* child = ui.Make("Child", panel, {50, 20});
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel->Transform());
        Rect r = FromParentTopLeft(child);
        // The number printed on failure is the alignment's enum value, which tells the looped
        // cases apart.
        EXPECT_FLOAT_EQ(r.x, c.left) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(r.y, c.top) << static_cast<int>(c.alignment);
    }
}

// Only the spacing is set, so this test also pins the group's defaults: it controls child sizes
// and forces them to expand on both axes.
TEST(LayoutTest, ForcedExpansionSharesTheSurplus) {
    UiWorld ui;
    GameObject* panel = ui.Make("Panel", nullptr, {300, 50});
    panel->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
    GameObject* a = Sized(ui, "A", panel, {50, 10});
    GameObject* b = Sized(ui, "B", panel, {90, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel->Transform());
    // 300 - 10 spacing - 140 preferred = 150 spare, half to each.
    EXPECT_FLOAT_EQ(FromParentTopLeft(a).width, 125);
    // A takes 50 + 75 = 125, so B starts after the spacing at 135 and its 90 + 75 = 165 ends
    // exactly at 300. The height is stretched to the panel's 50 although only 10 is preferred.
    EXPECT_FLOAT_EQ(FromParentTopLeft(b).x, 135);
    EXPECT_FLOAT_EQ(FromParentTopLeft(b).width, 165);
    EXPECT_FLOAT_EQ(FromParentTopLeft(b).height, 50);
}

// The cells form a block of 210 x 160 at the panel's upper left, and the start corner picks a
// corner of that block, not of the panel. From the upper right, cell 0 is therefore at 110 and not
// at 200; from the lower left it is at 2 * 55 = 110 down.
TEST(LayoutTest, GridFillsRowsFromTheStartCorner) {
    struct Case {
        GridCorner corner;
        GridAxis axis;
        int index;
        float left, top;
    };
    // Five 100 x 50 cells, two columns, spacing (10, 5), a 300 x 300 grid.
    const Case cases[] = {{GridCorner::UpperLeft, GridAxis::Horizontal, 1, 110, 0},
                          {GridCorner::UpperLeft, GridAxis::Horizontal, 4, 0, 110},
                          {GridCorner::UpperRight, GridAxis::Horizontal, 0, 110, 0},
                          {GridCorner::LowerLeft, GridAxis::Horizontal, 0, 0, 110},
                          {GridCorner::UpperLeft, GridAxis::Vertical, 1, 0, 55},
                          {GridCorner::UpperLeft, GridAxis::Vertical, 3, 110, 0}};
    for (const Case& c : cases) {
        UiWorld ui;
        GameObject* panel = ui.Make("Grid", nullptr, {300, 300});
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 5});
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.axis == GridAxis::Horizontal ? GridConstraint::FixedColumnCount
                                                           : GridConstraint::FixedRowCount);
        // Three fixed rows also give two columns for five cells, so both axes fill the same block
        // and differ only in order. Cell 3 is second in row 1 when filling by rows, but tops the
        // second column when filling by columns.
        grid->SetConstraintCount(c.axis == GridAxis::Horizontal ? 2 : 3);
        std::vector<GameObject*> cells;
        for (int i = 0; i < 5; ++i)
            cells.push_back(ui.Make("C" + std::to_string(i), panel, {1, 1}));
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel->Transform());
        Rect r = FromParentTopLeft(cells[c.index]);
        EXPECT_FLOAT_EQ(r.x, c.left) << "case cell " << c.index;
        EXPECT_FLOAT_EQ(r.y, c.top) << "case cell " << c.index;
        EXPECT_FLOAT_EQ(r.width, 100);
    }
}

TEST(LayoutTest, WrappedTextReportsTheHeightOfItsLines) {
    UiWorld ui;
    Text* text = ui.Make("Label", nullptr, {220, 40})->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("The quick brown fox jumps over the lazy dog again and again");
    float oneLine = Fonts::LineHeight(30);

    float narrow = text->PreferredHeightForWidth(220);
    TextLayoutResult lines = Fonts::Layout(text->GetText(), 30, FontStyle::Normal, 220, 1);
    // Without at least three lines the text would hardly have wrapped, and the height comparison
    // would prove little.
    ASSERT_GE(lines.lines.size(), 3u);
    for (auto& l : lines.lines) EXPECT_LE(l.width, 220.01f) << l.text;
    EXPECT_FLOAT_EQ(narrow, oneLine * static_cast<float>(lines.lines.size()));
    EXPECT_FLOAT_EQ(text->PreferredHeight(), narrow);  // at the rectangle's own width
    EXPECT_FLOAT_EQ(text->PreferredHeightForWidth(5000), oneLine);
    // The preferred width ignores wrapping: it is that of the whole text on one line.
    EXPECT_FLOAT_EQ(text->PreferredWidth(),
                    lines.width > 0 ? Fonts::MeasureWidth(text->GetText(), 30) : 0);

    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text->PreferredHeightForWidth(220), oneLine);
    // Line breaks in the text count even when wrapping is off, and the empty line is a full line.
    // Spacing scales the three steps after the first line, so the height is 1 + 3 * 1.5 = 5.5
    // lines.
    text->SetText("one\ntwo\n\nfour");
    text->SetLineSpacing(1.5f);
    EXPECT_FLOAT_EQ(text->PreferredHeightForWidth(220), oneLine + 3 * oneLine * 1.5f);
}

TEST(LayoutTest, WordsTooLongForALineBreakBetweenCharacters) {
    TextLayoutResult l = Fonts::Layout("Supercalifragilistic", 30, FontStyle::Normal, 100, 1);
    ASSERT_GE(l.lines.size(), 2u);
    std::string joined;
    for (auto& line : l.lines) {
        EXPECT_LE(line.width, 100.01f);
        joined += line.text;
    }
    // Joining the pieces must give the word back, so a break neither drops a letter nor adds a
    // hyphen.
    EXPECT_EQ(joined, "Supercalifragilistic");
    // CJK lines break between characters without spaces.
    TextLayoutResult cjk = Fonts::Layout("你好你好你好你好你好你好", 30, FontStyle::Normal, 90, 1);
    EXPECT_GE(cjk.lines.size(), 2u);
}

TEST(LayoutTest, BubbleSizedFromItsTextAtOnce) {
    // A chat bubble: fixed width, a vertical group with padding around a wrapped text, and
    // a fitter that sizes the bubble's height; rebuilt without waiting for a frame.
    UiWorld ui;
    GameObject* bubble = ui.Make("Bubble", nullptr, {300, 10});
    auto* group = bubble->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({15, 15, 20, 35});
    group->SetChildForceExpandHeight(false);
    bubble->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    Text* text = ui.Make("Text", bubble, {10, 10})->AddComponent<Text>();
    text->SetFontSize(28);
    text->SetText("A line long enough that it has to wrap inside the bubble twice at least");

    // Widths have to be settled before heights, because the wrapped height depends on the width.
    // The text gets 300 - 15 - 15 = 270 first; measured at its initial 10 it would ask for far
    // more lines.
    LayoutRebuilder::ForceRebuildLayoutImmediate(bubble->Transform());
    EXPECT_FLOAT_EQ(text->Transform().Size().x, 270);
    float textHeight = text->PreferredHeightForWidth(270);
    EXPECT_GT(textHeight, Fonts::LineHeight(28) * 2);
    EXPECT_FLOAT_EQ(text->Transform().Size().y, textHeight);
    EXPECT_FLOAT_EQ(bubble->Transform().Size().y, 20 + 35 + textHeight);
    EXPECT_FLOAT_EQ(bubble->Transform().Size().x, 300);  // the width stays the template's

    text->SetText("Short");
    // No rebuild is requested here, so changing the text must itself make the frame lay the bubble
    // out again, down to one line plus 55 of padding.
    ui.Frame();  // the frame's own pass rebuilds too
    EXPECT_FLOAT_EQ(bubble->Transform().Size().y, 20 + 35 + Fonts::LineHeight(28));
}

}  // namespace
}  // namespace tessaly
