#pragma once
// The game's typeface (DejaVuSans from Debian's fonts-dejavu-core), with the characters it lacks
// (Chinese, Japanese, Korean) taken one by one from a fallback font (fonts-wqy-microhei); text
// measuring, line breaking and rasterising of laid-out lines.
//
// The font is looked for once, on first use: the Debian path, then fc-match. When it is
// missing an error naming it is logged once, measuring falls back to fixed proportions (so
// layout still works) and Render gives nothing (texts are skipped, nothing crashes).
// Call Shutdown before SDL_Quit; the next use opens the font again.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class Sprite;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct TextLine {
    std::string text;
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;       // the widest line
    float lineHeight = 0;  // one line, before spacing
    float lineStep = 0;    // from one line's top to the next
    // All lines: the first at full height, each further one a step below.
    float Height() const {
        return lines.empty() ? 0 : lineHeight + lineStep * static_cast<float>(lines.size() - 1);
    }
};

class Fonts {
public:
    static bool Available();
    // The font file in use; empty when none was found.
    static std::string Path();
    // Uses this file from now on ("" goes back to looking it up). For tests of a missing font.
    static void UseFontFile(const std::string& path);

    static float LineHeight(int size, FontStyle style = FontStyle::Normal);
    static float MeasureWidth(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);
    // Splits at "\n" and, when wrapWidth > 0, between words (or anywhere in a word, or between
    // CJK characters) so no line is wider than wrapWidth.
    static TextLayoutResult Layout(std::string_view utf8, int size, FontStyle style,
                                   float wrapWidth, float lineSpacing);
    // The lines in white with their coverage as alpha, each placed across imageWidth by alignX
    // (0 left, 0.5 centre, 1 right) and lineStep apart. nullptr without a font or lines.
    static std::shared_ptr<Sprite> Render(const std::vector<std::string>& lines, int size,
                                          FontStyle style, float alignX, int imageWidth,
                                          float lineSpacing);

    static void Shutdown();
};

// Removes the rich-text tags <b>, <i>, <color=...>, <size=...> and their closing tags.
std::string StripRichText(std::string_view text);

}  // namespace tessaly
