// How a label reads: wrapped lines evened out so no word stands alone, and an outline that
// keeps light letters legible on any background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

size_t Words(const std::string& line) {
    size_t words = 0;
    bool in = false;
    for (char c : line) {
        bool letter = c != ' ';
        words += letter && !in;
        in = letter;
    }
    return words;
}

// A goal text whose plain wrap leaves its last word alone: balanced, the same two lines share
// the words, and neither is wider than the label.
TEST(TextLookTest, BalancedLinesLeaveNoWordAlone) {
    UiWorld ui;
    const std::string goal = "Dot wants ice cream too. Share it!";
    const int size = 34;
    const float width = Fonts::MeasureWidth("Dot wants ice cream too. Share", size) + 4;
    Text* text = ui.Make("Goal", nullptr, {width, 200})->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetText(goal);
    TextLayoutResult plain = text->CurrentLayout();
    ASSERT_EQ(plain.lines.size(), 2u);
    ASSERT_EQ(Words(plain.lines.back().text), 1u) << "the plain wrap leaves a word alone";

    text->SetBalancedLines(true);
    TextLayoutResult even = text->CurrentLayout();
    ASSERT_EQ(even.lines.size(), 2u) << "as many lines as the text needs";
    for (const TextLine& line : even.lines) {
        EXPECT_GE(Words(line.text), 2u) << line.text;
        EXPECT_LE(line.width, width + 0.5f) << line.text;
    }
    EXPECT_FLOAT_EQ(text->PreferredHeight(), plain.Height()) << "the same height for layout";
    text->SetText("Short.");
    EXPECT_EQ(text->CurrentLayout().lines.size(), 1u) << "one line stays one line";
}

// Cream letters with a dark outline, drawn on cream: the outline shows round the letters and
// the letters stay cream inside it.
TEST(TextLookTest, AnOutlineIsDrawnRoundTheLetters) {
    if (!Fonts::Available()) GTEST_SKIP() << "no font to draw with";
    const int w = 200, h = 120;
    UiWorld ui(w, h);
    const Color cream = Color::Bytes(255, 244, 214), dark = Color::Bytes(43, 43, 58);
    auto* back = ui.MakeImage("Back", nullptr, {static_cast<float>(w), static_cast<float>(h)});
    back->SetColor(cream);
    Text* text = ui.Make("Label", nullptr, {static_cast<float>(w), static_cast<float>(h)})
                     ->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetFontStyle(FontStyle::Bold);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("Hi");
    text->SetColor(cream);
    auto renderer = CreateOffscreenRenderer(w, h);
    ASSERT_TRUE(renderer);
    UiSystem::SetRenderer(renderer.get());
    auto darkPixels = [&] {
        ui.Frame();
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, rw, rh));
        int count = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            count += rgba[i] < 90 && rgba[i + 1] < 90 && rgba[i + 2] < 110;
        return count;
    };
    EXPECT_EQ(darkPixels(), 0) << "without an outline cream on cream leaves nothing to see";
    text->SetOutline(dark, 4);
    const int outlined = darkPixels();
    EXPECT_GT(outlined, 400) << "the outline rings the letters";
    text->SetOutline(dark, 0);
    EXPECT_EQ(darkPixels(), 0) << "a width of zero is no outline";
    UiSystem::SetRenderer(nullptr);
}

}  // namespace
}  // namespace tessaly
