/*
 * Drives the visible values of UI objects over time. Colour, alpha and fill tweens pair a getter
 * and a setter in a ValueTweener, while text tweens cut the strings into units at startup and
 * rebuild the label from them on every span. Each factory registers its tween with the driven
 * object as target. The raw pointers they hold rely on this, because a tween is killed when its
 * target is destroyed.
 */
#include "engine/tween/UiTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessaly {
namespace {

// Judges by the lead byte alone and never looks at the bytes after it, so the caller must limit
// the result to what is left of the text.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone
}

// Replaces or erases a label's text unit by unit. The string depends only on the position reached,
// not on the one before, so backwards plays and jumps need no extra handling.
class TextTweener final : public Tweener {
public:
    TextTweener(Text* label, std::string text, double duration, bool richText, bool erase)
        : Tweener(duration),
          m_Label(label),
          m_Given(std::move(text)),
          m_Rich(richText),
          m_Erase(erase) {}

protected:
    // Reads the label here rather than in the constructor, so text set during the delay is still
    // picked up. The longer list sets the number of steps: 5 old and 3 new units take 5.
    void OnStartup() override {
        m_Old = SplitTypingUnits(m_Label->GetText(), m_Rich);
        m_New = m_Erase ? std::vector<std::string>{} : SplitTypingUnits(m_Given, m_Rich);
        m_Count = std::max(m_Old.size(), m_New.size());
    }
    void ApplySpan(double, double to, int64_t, bool, bool) override {
        // An ease such as OutBack overshoots 1, and a negative value must not reach the unsigned
        // cast below.
        float k = std::clamp(EasedProgress(to), 0.0f, 1.0f);
        // The small addition keeps a product that rounding left just under a whole number, such as
        // 2.99999, from showing one unit too few.
        auto shown = static_cast<size_t>(std::floor(k * static_cast<float>(m_Count) + 1e-4f));
        shown = std::min(shown, m_Count);
        std::string out;
        if (m_Erase) {
            // Drops units from the end: with 5 old units and shown at 2, the first 3 remain.
            // Adding to i avoids an unsigned subtraction.
            for (size_t i = 0; i + shown < m_Old.size(); ++i) out += m_Old[i];
        } else {
            // New units overwrite old ones in place: "abcde" becoming "XY" reads "XYde" at 3 shown
            // and "XY" at 5.
            for (size_t i = 0; i < shown && i < m_New.size(); ++i) out += m_New[i];
            for (size_t i = shown; i < m_Old.size(); ++i) out += m_Old[i];
        }
        m_Label->SetText(std::move(out));
    }

private:
    Text* m_Label;  // the target: alive whenever this runs
    std::string m_Given;
    bool m_Rich;
    bool m_Erase;
    std::vector<std::string> m_Old;
    std::vector<std::string> m_New;
    size_t m_Count = 0;
};

}  // namespace

// Cuts text into code points, each carrying the tags before it, so a tag never takes a typing step
// of its own: "<b>Hi</b>" gives "<b>H" and "i</b>". Empty text gives no units.
std::vector<std::string> SplitTypingUnits(std::string_view text, bool richText) {
    std::vector<std::string> units;
    std::string pending;  // tags waiting for the character they come with
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            // A '<' with no '>' after it falls through and is typed as an ordinary character.
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                pending.append(text.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
        }
        // A sequence cut off at the end of the text yields only the bytes left. The length is at
        // least 1, so the loop always advances.
        size_t len =
            std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        units.push_back(pending + std::string(text.substr(i, len)));
        pending.clear();
        i += len;
    }
    // Text made only of tags still becomes one unit, so nothing is lost.
    if (!pending.empty()) {
        if (units.empty())
            units.push_back(pending);
        else
            units.back() += pending;  // closing tags stay with the last character
    }
    return units;
}

Tween TweenFade(Graphic& graphic, float alpha, double duration) {
    Graphic* g = &graphic;
    return Tweens::Register(std::make_unique<ValueTweener<float>>([g] { return g->GetColor().a; },
                                                                  [g](const float& a) {
                                                                      // Reads the colour afresh on each step, so changes
                                                                      // made to red, green or blue meanwhile survive the
                                                                      // fade.
                                                                      Color c = g->GetColor();
                                                                      c.a = a;
                                                                      g->SetColor(c);
                                                                  },
                                                                  alpha, duration),
                            &graphic);
}

Tween TweenFade(CanvasGroup& group, float alpha, double duration) {
    CanvasGroup* g = &group;
    return Tweens::Register(
        std::make_unique<ValueTweener<float>>(
            [g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration),
        &group);
}

// Writes alpha along with the other channels, so it competes with a TweenFade running on the same
// graphic.
Tween TweenColor(Graphic& graphic, Color color, double duration) {
    Graphic* g = &graphic;
    return Tweens::Register(std::make_unique<ValueTweener<Color>>(
                                [g] { return g->GetColor(); },
                                [g](const Color& c) { g->SetColor(c); }, color, duration),
                            &graphic);
}

Tween TweenFill(Image& image, float amount, double duration) {
    Image* img = &image;
    return Tweens::Register(std::make_unique<ValueTweener<float>>(
                                [img] { return img->FillAmount(); },
                                [img](const float& f) { img->SetFillAmount(f); }, amount, duration),
                            &image);
}

Tween TweenTypeText(Text& label, std::string text, double duration, bool richText) {
    return Tweens::Register(
        std::make_unique<TextTweener>(&label, std::move(text), duration, richText, false), &label);
}

// The text argument goes unused, since erasing leaves the list of new units empty.
Tween TweenEraseText(Text& label, double duration, bool richText) {
    return Tweens::Register(std::make_unique<TextTweener>(&label, "", duration, richText, true),
                            &label);
}

}  // namespace tessaly
