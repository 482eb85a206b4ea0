// Spaces in a text's measured width: a lone space is a space wide, so a text built one letter
// at a time keeps its word gaps; spaces at the end of a wrapped line still vanish at the break.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

float WidthOf(const std::string& s, int size = 30) {
    return Fonts::Layout(s, size, FontStyle::Normal, 0, 1).width;
}

struct SpaceCase {
    const char* text;
    const char* same;  // a text of the same width: its spaces in other places
};

const SpaceCase kSpaceCases[] = {
    {" ", " "}, {"  ", "  "}, {"a ", " a"}, {"a  b", "ab  "}, {"Time is up", "Timeisup  "},
};

TEST(TextSpacesTest, SpacesKeepTheirWidthWithoutWrapping) {
    const float space = Fonts::MeasureWidth(" ", 30);
    ASSERT_GT(space, 0);
    for (const SpaceCase& c : kSpaceCases) {
        SCOPED_TRACE(c.text);
        int spaces = 0;
        for (const char* p = c.text; *p; ++p) spaces += *p == ' ';
        std::string bare;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ') bare += *p;
        // The spaces add their width to the letters', wherever they stand.
        EXPECT_NEAR(WidthOf(c.text), WidthOf(bare) + spaces * space, 2.0f);
        EXPECT_NEAR(WidthOf(c.text), WidthOf(c.same), 2.0f);
        TextLayoutResult l = Fonts::Layout(c.text, 30, FontStyle::Normal, 0, 1);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].text, c.text) << "the line keeps its spaces";
    }
}

TEST(TextSpacesTest, ALoneSpaceTextIsASpaceWide) {
    UiWorld ui;
    Text* text = ui.Make("Letter", nullptr, {10, 10})->AddComponent<Text>();
    text->SetFontSize(40);
    for (HorizontalWrapMode mode : {HorizontalWrapMode::Overflow, HorizontalWrapMode::Wrap}) {
        text->SetHorizontalOverflow(mode);
        text->SetText(" ");
        EXPECT_FLOAT_EQ(text->PreferredWidth(), Fonts::MeasureWidth(" ", 40));
        EXPECT_GT(text->PreferredWidth(), 0);
        EXPECT_GT(text->PreferredHeight(), 0);
        text->SetText("a");
        const float a = text->PreferredWidth();
        text->SetText("a ");
        EXPECT_GT(text->PreferredWidth(), a);
    }
}

TEST(TextSpacesTest, SpacesAtAWrapStillVanish) {
    // Two words at the width of one: two lines, neither ending in a space.
    const float word = std::max(Fonts::MeasureWidth("aaaa", 30), Fonts::MeasureWidth("bbbb", 30));
    for (const char* s : {"aaaa bbbb", "aaaa   bbbb", "aaaa bbbb "}) {
        SCOPED_TRACE(s);
        TextLayoutResult l = Fonts::Layout(s, 30, FontStyle::Normal, word + 1, 1);
        ASSERT_EQ(l.lines.size(), 2u);
        EXPECT_EQ(l.lines[0].text, "aaaa");
        EXPECT_EQ(l.lines[1].text, "bbbb");
        for (const TextLine& line : l.lines) EXPECT_LE(line.width, word + 1.01f);
    }
}

}  // namespace
}  // namespace tessaly
