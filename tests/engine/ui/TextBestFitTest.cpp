// Best fit draws a text at the largest size in its range that fits its rectangle (the smallest
// when none does): the size it settles on is the one trying every size would find.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

struct FitCase {
    std::string text;
    Vector2 box;
    bool wrap;
    FontStyle style;
    int minSize, maxSize;
    float spacing = 1;
};

// Every size from the largest down, each laid out as a plain label of that size.
int LargestThatFits(UiWorld& ui, const FitCase& c) {
    Text* probe = ui.Make("Probe", nullptr, c.box)->AddComponent<Text>();
    probe->SetText(c.text);
    probe->SetFontStyle(c.style);
    probe->SetLineSpacing(c.spacing);
    probe->SetHorizontalOverflow(c.wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    const int lo = std::max(1, c.minSize);
    for (int s = std::max(lo, c.maxSize); s > lo; --s) {
        probe->SetFontSize(s);
        if (probe->PreferredHeightForWidth(c.box.x) <= c.box.y + 0.01f &&
            (c.wrap || probe->PreferredWidth() <= c.box.x + 0.01f))
            return s;
    }
    return lo;
}

TEST(TextBestFitTest, ChoosesTheSizeTryingEverySizeWouldFind) {
    UiWorld ui;
    const std::string story = "Dot wants ice cream too, but the shop on the corner has closed.";
    std::vector<FitCase> cases = {
        {"More games", {155.6f, 76}, false, FontStyle::Normal, 18, 28},      // the first screen's
        {"Rate us", {155.6f, 76}, false, FontStyle::Bold, 18, 28},           // fits at the largest
        {"Supercalifragilistic", {40, 12}, false, FontStyle::Bold, 10, 40},  // fits at none
        {"Supercalifragilistic", {40, 12}, true, FontStyle::Normal, 10, 40},
        {"one\ntwo\nthree", {400, 150}, false, FontStyle::Normal, 8, 80},  // lines set by hand
        {"one\ntwo\nthree", {400, 150}, false, FontStyle::Normal, 8, 80, 1.6f},
        {"Levels", {600, 80}, false, FontStyle::Bold, 30, 30},     // a single size
        {"Levels", {600, 80}, false, FontStyle::Bold, 40, 20},     // range upside down
        {"Start", {2000, 64}, false, FontStyle::Italic, 10, 200},  // height decides
        {"Dot 你好，今天去哪里玩？", {180, 120}, true, FontStyle::Normal, 10, 60},
    };
    // One story over many rectangles, wrapped and not: each search starts from another guess.
    for (float w = 60; w <= 600; w += 47)
        for (float h : {30.0f, 95.0f, 260.0f}) {
            cases.push_back({story, {w, h}, true, FontStyle::Normal, 10, 60});
            cases.push_back({story, {w, h}, false, FontStyle::Bold, 6, 48});
        }
    for (const FitCase& c : cases) {
        Text* text = ui.Make("Fitted", nullptr, c.box)->AddComponent<Text>();
        text->SetText(c.text);
        text->SetFontStyle(c.style);
        text->SetLineSpacing(c.spacing);
        text->SetHorizontalOverflow(c.wrap ? HorizontalWrapMode::Wrap
                                           : HorizontalWrapMode::Overflow);
        text->SetResizeTextMinSize(c.minSize);
        text->SetResizeTextMaxSize(c.maxSize);
        text->SetResizeTextForBestFit(true);
        EXPECT_EQ(text->ResolvedFontSize(), LargestThatFits(ui, c))
            << c.text << " in " << c.box.x << "x" << c.box.y << (c.wrap ? " wrapped" : "");
    }
}

}  // namespace
}  // namespace tessaly
