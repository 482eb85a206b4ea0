/*
 * Lays out a string, renders its lines to a picture and draws that picture as quads. Display text,
 * font size and wrap width give the lines; MakePicture renders them at their scaled pixel size,
 * and PopulateMesh adds the quads. Stages keep their last result beside the inputs that made it
 * and compare those inputs on the next call, so a changed field is noticed without a dirty flag. A
 * new field that affects the picture must therefore join the matching key and the drawn state.
 * Colour and outline are applied to the quads, so changing them needs no new picture.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace tessaly {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("m_Text", &Text::m_Text)
        .Field("m_FontSize", &Text::m_FontSize)
        .Field("m_FontStyle", &Text::m_FontStyle)
        .Field("m_Alignment", &Text::m_Alignment)
        .Field("m_LineSpacing", &Text::m_LineSpacing)
        .Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow)
        .Field("m_VerticalOverflow", &Text::m_VerticalOverflow)
        .Field("m_BestFit", &Text::m_BestFit)
        .Field("m_MinSize", &Text::m_MinSize)
        .Field("m_MaxSize", &Text::m_MaxSize)
        .Field("m_RichText", &Text::m_RichText)
        .Field("m_OutlineColor", &Text::m_OutlineColor)
        .Field("m_OutlineWidth", &Text::m_OutlineWidth)
        .Field("m_BalancedLines", &Text::m_BalancedLines)
        .Method("SetText", &Text::SetText);
}

std::string Text::DisplayText() const {
    return CachedDisplayText();
}

const std::string& Text::CachedDisplayText() const {
    if (!m_DisplayKnown || m_DisplayRich != m_RichText || m_DisplaySource != m_Text) {
        m_DisplaySource = m_Text;
        m_DisplayRich = m_RichText;
        m_Display = m_RichText ? StripRichText(m_Text) : m_Text;
        m_DisplayKnown = true;
    }
    return m_Display;
}

// A result of 0 stands for no wrapping, so a wrapping text in a rectangle of zero or negative
// width gets 0.001 instead; otherwise it would be laid out unwrapped.
float Text::WrapWidth(float width) const {
    return m_HorizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 0.001f) : 0;
}

// Looks through a small ring of recent layouts before making a new one; size 0 marks an empty
// slot. Slots are refilled in turn, so a later miss can overwrite the returned reference: use or
// copy it before asking for many other layouts.
const TextLayoutResult& Text::CachedLayout(int size, float wrapWidth) const {
    const std::string& text = CachedDisplayText();
    const int style = static_cast<int>(m_FontStyle);
    for (int i = 0; i < kLayoutSlots; ++i) {
        const LayoutKey& k = m_LayoutKeys[i];
        if (k.size != 0 && k.size == size && k.style == style && k.wrap == wrapWidth &&
            k.spacing == m_LineSpacing && k.text == text)
            return m_Layouts[i];
    }
    int slot = m_NextSlot;
    m_NextSlot = (m_NextSlot + 1) % kLayoutSlots;
    m_Layouts[slot] = Fonts::Layout(text, size, m_FontStyle, wrapWidth, m_LineSpacing);
    m_LayoutKeys[slot] = {text, size, style, wrapWidth, m_LineSpacing};
    return m_Layouts[slot];
}

// Narrows the wrap width without adding a line, by halving. The variable wide is kept at a width
// known to give the full count: 400 with two lines starts lo at 200 and tries 300, which becomes
// wide if there are still two lines, or lo if not. Trial widths go straight to Fonts::Layout, so
// they do not push useful layouts out of the slots.
float Text::WrapWidthFor(int size, float wrapWidth) const {
    if (!m_BalancedLines || wrapWidth <= 0) return wrapWidth;
    LayoutKey key{CachedDisplayText(), size, static_cast<int>(m_FontStyle), wrapWidth,
                  m_LineSpacing};
    if (key == m_BalancedKey) return m_BalancedWidth;
    auto count = [&](float w) {
        return Fonts::Layout(key.text, size, m_FontStyle, w, m_LineSpacing).lines.size();
    };
    const size_t lines = count(wrapWidth);
    float narrow = wrapWidth, wide = wrapWidth;
    if (lines > 1) {
        // The narrowest width with the same count lies between wrapWidth / lines and wrapWidth.
        float lo = wrapWidth / static_cast<float>(lines);
        for (int i = 0; i < 12 && wide - lo > 1; ++i) {
            float mid = (lo + wide) / 2;
            if (count(mid) == lines)
                wide = mid;
            else
                lo = mid;
        }
        narrow = wide;
    }
    m_BalancedKey = std::move(key);
    m_BalancedWidth = narrow;
    return narrow;
}

float Text::PreferredWidth() const {
    return CachedLayout(m_FontSize, 0).width;
}

float Text::PreferredHeightForWidth(float width) const {
    return CachedLayout(m_FontSize, WrapWidth(width)).Height();
}

// Reads the width the rectangle has at this moment, so horizontal placing has to be done first.
// The height is for m_FontSize, even when best fit would draw another size.
float Text::PreferredHeight() const {
    return PreferredHeightForWidth(Transform().Size().x);
}

int Text::ResolvedFontSize() const {
    if (!m_BestFit) return m_FontSize;
    Vector2 size = Transform().Size();
    bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    FitKey key{CachedDisplayText(),
               static_cast<int>(m_FontStyle),
               m_MinSize,
               m_MaxSize,
               m_LineSpacing,
               wrap,
               size};
    if (m_FitSize != 0 && key == m_FitKey) return m_FitSize;
    auto layoutAt = [&](int s) -> const TextLayoutResult& {
        return CachedLayout(s, wrap ? std::max(size.x, 0.001f) : 0);
    };
    auto fits = [&](const TextLayoutResult& l) {
        return l.Height() <= size.y + 0.01f && (wrap || l.width <= size.x + 0.01f);
    };
    // The largest size that fits, or the smallest when none does. Each size tried is a layout
    // at a size of its own, so the search starts where the largest size's overflow points: a
    // line's width grows with the size, and so does a wrapped text's area.
    const int lo = std::max(1, m_MinSize), hi = std::max(lo, m_MaxSize);
    // Both start just outside lo..hi and close in until they are neighbours. If nothing fits, good
    // is still lo - 1 and the final max lifts it to lo.
    int good = lo - 1, bad = hi + 1;  // the largest size known to fit, the smallest known not to
    auto probe = [&](int s) {
        if (fits(layoutAt(s)))
            good = s;
        else
            bad = s;
    };
    const TextLayoutResult& largest = layoutAt(hi);
    if (fits(largest)) {
        good = hi;
    } else if (hi > lo) {
        bad = hi;
        // With hi 40, lo 10 and a wrapped text 160 high at size 40 in a rectangle 40 high, the
        // ratio is 0.25, its root 0.5 and the guess 20. If 20 fits and 21 does not, two probes
        // settle it.
        float ratio = largest.Height() > 0 ? std::max(size.y, 0.0f) / largest.Height() : 0.0f;
        if (wrap && largest.lines.size() > 1) ratio = std::sqrt(ratio);
        if (!wrap && largest.width > 0)
            ratio = std::min(ratio, std::max(size.x, 0.0f) / largest.width);
        const int guess = std::clamp(static_cast<int>(static_cast<float>(hi) * ratio), lo, hi - 1);
        probe(guess);
        if (good == guess && guess + 1 < bad) probe(guess + 1);
        while (bad - good > 1) probe((good + bad) / 2);
    }
    const int chosen = std::max(good, lo);
    m_FitKey = std::move(key);
    m_FitSize = chosen;
    return chosen;
}

TextLayoutResult Text::CurrentLayout() const {
    Rect r = Transform().GetRect();
    const int size = ResolvedFontSize();
    // A copy, since truncation shortens the lines and the cached layout must stay whole. Balancing
    // keeps the line count of the full wrap width, so it does not undo a best-fit size.
    TextLayoutResult l = CachedLayout(size, WrapWidthFor(size, WrapWidth(r.width)));
    if (m_VerticalOverflow == VerticalWrapMode::Truncate) {
        // Keep the lines at least half inside the rectangle (always the first).
        size_t keep = 0;
        // With a rectangle 50 high and both line step and line height 20, the lines starting at 0,
        // 20 and 40 pass (40 + 10 = 50) and the one at 60 fails, so three stay.
        while (keep < l.lines.size() &&
               (keep == 0 ||
                static_cast<float>(keep) * l.lineStep + l.lineHeight * 0.5f <= r.height + 0.01f))
            ++keep;
        l.lines.resize(keep);
    }
    return l;
}

bool Text::DrawnStateHolds() const {
    const DrawnState& d = m_DrawnState;
    return m_DrawnStateKnown && d.fontSize == m_FontSize && d.style == m_FontStyle &&
           d.alignment == m_Alignment && d.spacing == m_LineSpacing &&
           d.horizontal == m_HorizontalOverflow && d.vertical == m_VerticalOverflow &&
           d.bestFit == m_BestFit && d.minSize == m_MinSize && d.maxSize == m_MaxSize &&
           d.richText == m_RichText && d.balanced == m_BalancedLines &&
           d.rect == Transform().GetRect() && d.scale == std::fabs(Transform().LossyScale().y) &&
           d.text == m_Text;
}

void Text::KeepDrawnState() {
    m_DrawnState = {m_Text,
                    m_RichText,
                    m_BalancedLines,
                    m_BestFit,
                    m_FontSize,
                    m_MinSize,
                    m_MaxSize,
                    m_FontStyle,
                    m_Alignment,
                    m_HorizontalOverflow,
                    m_VerticalOverflow,
                    m_LineSpacing,
                    std::fabs(Transform().LossyScale().y),
                    Transform().GetRect()};
    m_DrawnStateKnown = true;
}

// Answers only while the drawn state matches the fields, because m_DrawnQuad belongs to the last
// picture made. Without a drawn quad the plain rectangle is the answer.
std::optional<Rect> Text::LocalDrawBounds() const {
    if (!DrawnStateHolds()) return std::nullopt;
    Rect r = Transform().GetRect();
    if (m_DrawnQuad.width <= 0 || m_DrawnQuad.height <= 0) return r;
    const float o = HasOutline() ? m_OutlineWidth : 0;  // the outline's copies stand out by it
    float x0 = std::min(r.xMin(), m_DrawnQuad.xMin() - o);
    float y0 = std::min(r.yMin(), m_DrawnQuad.yMin() - o);
    float x1 = std::max(r.xMax(), m_DrawnQuad.xMax() + o);
    float y1 = std::max(r.yMax(), m_DrawnQuad.yMax() + o);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void Text::PopulateMesh(UiMesh& mesh) {
    if (!DrawnStateHolds()) {
        // Kept before MakePicture runs, so a null picture counts as a result too and is not tried
        // again until one of the inputs changes.
        KeepDrawnState();
        m_DrawnQuad = {};
        m_Drawn = MakePicture(m_DrawnQuad);
    }
    if (!m_Drawn || m_DrawnQuad.width <= 0) return;
    // A bare pointer: m_Drawn owns the picture and must keep it alive while the mesh uses it.
    mesh.picture = m_Drawn.get();
    const Vector2 min{m_DrawnQuad.xMin(), m_DrawnQuad.yMin()};
    const Vector2 max{m_DrawnQuad.xMax(), m_DrawnQuad.yMax()};
    const Color color = DrawColor();
    if (HasOutline()) {
        // The letters again under themselves, shifted around a circle in the outline colour.
        Color outline = m_OutlineColor;
        outline.a *= color.a;
        constexpr int kShifts = 12;
        for (int i = 0; i < kShifts; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kShifts;
            const Vector2 d{std::cos(angle) * m_OutlineWidth, std::sin(angle) * m_OutlineWidth};
            mesh.AddQuad({min.x + d.x, min.y + d.y}, {max.x + d.x, max.y + d.y}, {0, 0}, {1, 1},
                         outline);
        }
    }
    mesh.AddQuad(min, max, {0, 0}, {1, 1}, color);
}

std::shared_ptr<Sprite> Text::MakePicture(Rect& quad) {
    if (m_Text.empty()) return nullptr;
    TextLayoutResult layout = CurrentLayout();
    if (layout.lines.empty()) return nullptr;
    float scale = std::fabs(Transform().LossyScale().y);
    if (scale < 1e-4f) return nullptr;
    Rect r = Transform().GetRect();
    // The anchors count in rows of three: value 5 is column 2, row 1, which gives alignX 1 and
    // alignY 0.5.
    int col = static_cast<int>(m_Alignment) % 3, row = static_cast<int>(m_Alignment) / 3;
    float alignX = static_cast<float>(col) * 0.5f, alignY = static_cast<float>(row) * 0.5f;

    // Rendered at the size it has after scaling, so the picture is not stretched: font size 20 at
    // scale 1.5 becomes 30 pixels. Dividing the picture's size by scale further down brings it
    // back to local units.
    int pixelSize = std::max(1, static_cast<int>(std::lround(ResolvedFontSize() * scale)));
    std::vector<std::string> lines;
    float widest = 0;
    for (auto& l : layout.lines) {
        // Measured again because widths at the pixel size need not equal the layout's widths times
        // scale, and the image has to hold the widest line.
        widest = std::max(widest, Fonts::MeasureWidth(l.text, pixelSize, m_FontStyle));
        lines.push_back(l.text);
    }
    int imageWidth = static_cast<int>(std::ceil(std::max(r.width * scale, widest)));
    // The vertical alignment is not part of the key: it only moves the quad, so the same picture
    // can be used again.
    std::string key = std::to_string(pixelSize) + "|" + std::to_string(imageWidth) + "|" +
                      std::to_string(static_cast<int>(m_FontStyle)) + "|" + std::to_string(alignX) +
                      "|" + std::to_string(m_LineSpacing) + "|";
    for (auto& l : lines) key += l + "\n";
    std::shared_ptr<Sprite> picture = m_Drawn;
    if (key != m_DrawnKey || !picture) {
        m_DrawnKey = key;
        picture = Fonts::Render(lines, pixelSize, m_FontStyle, alignX, imageWidth, m_LineSpacing);
    }
    if (!picture) return nullptr;

    float w = static_cast<float>(picture->Width()) / scale;
    float h = static_cast<float>(picture->Height()) / scale;
    float left = r.x + (r.width - w) * alignX;
    float top = r.yMax() - (r.height - h) * alignY;
    quad = {left, top - h, w, h};
    return picture;
}

}  // namespace tessaly
