#pragma once
// Tweens of UI parts: fades, colour, fill and text typing. Each tween's target is the
// component it drives, so it dies with it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class CanvasGroup;
class Graphic;
class Image;
class Text;

// The alpha of an image's or a text's colour.
Tween TweenFade(Graphic& graphic, float alpha, double duration);
Tween TweenFade(CanvasGroup& group, float alpha, double duration);
// The whole colour, alpha included.
Tween TweenColor(Graphic& graphic, Color color, double duration);
Tween TweenFill(Image& image, float amount, double duration);

// Types `text` into the label: after a fraction t of the time, the first floor(t x n)
// characters of `text` show, followed by what is left of the label's old text past them
// (n is the longer of the two). richText: markup tags <...> count as no characters and come
// with the character after them.
Tween TweenTypeText(Text& label, std::string text, double duration, bool richText = false);
// Takes the label's text away from its end, character by character, down to empty.
Tween TweenEraseText(Text& label, double duration, bool richText = false);

// The characters of a UTF-8 text as typing counts them: code points, and with richText every
// tag glued to the character after it (trailing tags form a unit of their own).
std::vector<std::string> SplitTypingUnits(std::string_view text, bool richText);

}  // namespace tessaly
