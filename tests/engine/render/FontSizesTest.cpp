// A text measures and draws the same at a size whatever sizes and styles were asked for before
// it: the fonts kept open for a few sizes are resized and reused, and widths are remembered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/render/Font.h"

namespace tessaly {
namespace {

struct Ask {
    std::string text;
    int size;
    FontStyle style;
};

struct Answer {
    float width = 0, lineHeight = 0;
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<uint8_t> pixels;
};

Answer AnswerTo(const Ask& a) {
    Answer out;
    out.width = Fonts::MeasureWidth(a.text, a.size, a.style);
    out.lineHeight = Fonts::LineHeight(a.size, a.style);
    std::shared_ptr<Sprite> s = Fonts::Render({a.text, "Dot"}, a.size, a.style, 0.5f,
                                              static_cast<int>(out.width) + 8, 1.2f);
    if (s) {
        out.pictureWidth = s->Width();
        out.pictureHeight = s->Height();
        out.pixels = s->Pixels();
    }
    return out;
}

TEST(FontSizesTest, ASizeMeasuresAndDrawsAsIfItWereTheFirstAskedFor) {
    if (!Fonts::Available()) GTEST_SKIP() << "no font to draw with";
    // Sizes coming back after others, in the styles the game uses, with texts new each time so
    // nothing is answered from remembered widths alone.
    const std::vector<Ask> asks = {
        {"More games", 18, FontStyle::Normal},
        {"Rate us", 28, FontStyle::Bold},
        {"More gamez", 23, FontStyle::Normal},
        {"Share", 28, FontStyle::Bold},
        {"Levels", 54, FontStyle::Bold},
        {"Mere games", 18, FontStyle::Normal},
        {"100%", 23, FontStyle::Bold},
        {"Achievements", 38, FontStyle::Bold},
        {"Mora games", 26, FontStyle::Normal},
        {"Rate them", 28, FontStyle::Bold},
        {"Odd, isn't it?", 23, FontStyle::Italic},
        {"Start", 54, FontStyle::Bold},
        {"Mire games", 23, FontStyle::Normal},
        {"Odd, is it?", 31, FontStyle::Italic},
        {"Sharp", 23, FontStyle::Bold},
        {"Dot 你好", 18, FontStyle::Normal},
        {"Dot 你们", 26, FontStyle::Normal},
        {"Dot 你好吗", 18, FontStyle::Normal},
    };
    std::vector<Answer> alone;
    for (const Ask& a : asks) {
        Fonts::Shutdown();
        alone.push_back(AnswerTo(a));
    }
    Fonts::Shutdown();
    for (size_t i = 0; i < asks.size(); ++i) {
        const Answer mixed = AnswerTo(asks[i]);
        SCOPED_TRACE(asks[i].text + " at " + std::to_string(asks[i].size));
        EXPECT_EQ(mixed.width, alone[i].width);
        EXPECT_EQ(mixed.lineHeight, alone[i].lineHeight);
        ASSERT_EQ(mixed.pictureWidth, alone[i].pictureWidth);
        ASSERT_EQ(mixed.pictureHeight, alone[i].pictureHeight);
        EXPECT_TRUE(mixed.pixels == alone[i].pixels) << "drawn differently";
        // Asked again: the remembered width is the measured one.
        EXPECT_EQ(Fonts::MeasureWidth(asks[i].text, asks[i].size, asks[i].style), alone[i].width);
    }
}

}  // namespace
}  // namespace tessaly
