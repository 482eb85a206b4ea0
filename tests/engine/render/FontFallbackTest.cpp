// Characters DejaVuSans lacks (Chinese, Japanese, Korean) come one by one from the fallback
// font: each draws its own shape, not the box of a missing glyph, and measures and wraps as it
// draws, mixed with Latin letters on one baseline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/render/Font.h"

namespace tessaly {
namespace {

// The coverage of a one-line text drawn at size 32.
std::vector<uint8_t> Coverage(const std::string& text, int& width) {
    width = static_cast<int>(std::ceil(Fonts::MeasureWidth(text, 32)));
    std::shared_ptr<Sprite> s = Fonts::Render({text}, 32, FontStyle::Normal, 0, width, 1);
    std::vector<uint8_t> alpha;
    if (!s) return alpha;
    for (size_t i = 3; i < s->Pixels().size(); i += 4) alpha.push_back(s->Pixels()[i]);
    return alpha;
}

class FontFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Fonts::Available()) GTEST_SKIP() << "no font to draw with";
    }
};

TEST_F(FontFallbackTest, EachCjkCharacterDrawsItsOwnShape) {
    // A private-use character no font has draws the box every missing character draws.
    int w = 0;
    const std::vector<uint8_t> box = Coverage("\xF4\x8F\xBF\xBD", w);
    ASSERT_FALSE(box.empty());
    for (const char* text : {"\xE5\xA5\xBD" /* hao */, "\xE4\xB8\xAD" /* zhong */,
                             "\xE3\x81\x82" /* a */, "\xED\x95\x9C" /* han */}) {
        SCOPED_TRACE(text);
        int cw = 0;
        const std::vector<uint8_t> drawn = Coverage(text, cw);
        ASSERT_FALSE(drawn.empty());
        EXPECT_NE(drawn, box) << "drawn as a missing glyph's box";
        size_t ink = 0;
        for (uint8_t a : drawn) ink += a > 128;
        EXPECT_GT(ink, 20u) << "nothing drawn";
    }
    int a = 0, b = 0;
    EXPECT_NE(Coverage("\xE5\xA5\xBD", a), Coverage("\xE4\xB8\xAD", b)) << "two characters alike";
}

TEST_F(FontFallbackTest, MixedTextMeasuresAsItsPiecesAndWraps) {
    const std::string latin = "Goal: ";
    const std::string chinese = "\xE5\x85\x8D\xE8\xB4\xB9\xE8\xBF\x9B\xE5\x85\xAC\xE5\x9B\xAD";
    const float whole = Fonts::MeasureWidth(latin + chinese, 32);
    EXPECT_NEAR(whole, Fonts::MeasureWidth(latin, 32) + Fonts::MeasureWidth(chinese, 32), 1);
    // Five characters at the size are wider than a box each, and wrap between characters.
    const float one = Fonts::MeasureWidth("\xE5\x85\x8D", 32);
    EXPECT_GT(one, 16);
    TextLayoutResult l = Fonts::Layout(chinese, 32, FontStyle::Normal, one * 2.5f, 1);
    ASSERT_EQ(l.lines.size(), 3u);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, one * 2.5f + 0.01f);
    // The mixed line is drawn as wide as it measures.
    int w = 0;
    const std::vector<uint8_t> drawn = Coverage(latin + chinese, w);
    ASSERT_FALSE(drawn.empty());
    const int rows = static_cast<int>(drawn.size()) / w;
    int rightmost = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x)
            if (drawn[static_cast<size_t>(y) * w + x] > 128) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, w - one) << "the last character is drawn at the end";
}

}  // namespace
}  // namespace tessaly
