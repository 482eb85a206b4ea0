#include "engine/ui/Text.h"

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
    return m_RichText ? StripRichText(m_Text) : m_Text;
}

const TextLayoutResult& Text::CachedLayout(int size, float wrapWidth) const {
    LayoutKey key{DisplayText(), size, static_cast<int>(m_FontStyle), wrapWidth, m_LineSpacing};
    for (int i = 0; i < 2; ++i)
        if (m_LayoutKeys[i] == key && m_LayoutKeys[i].size != 0) return m_Layouts[i];
    int slot = m_NextSlot;
    m_NextSlot = 1 - m_NextSlot;
    m_Layouts[slot] = Fonts::Layout(key.text, size, m_FontStyle, wrapWidth, m_LineSpacing);
    m_LayoutKeys[slot] = std::move(key);
    return m_Layouts[slot];
}

float Text::WrapWidthFor(int size, float wrapWidth) const {
    if (!m_BalancedLines || wrapWidth <= 0) return wrapWidth;
    LayoutKey key{DisplayText(), size, static_cast<int>(m_FontStyle), wrapWidth, m_LineSpacing};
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
    float wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 0.001f) : 0;
    return CachedLayout(m_FontSize, wrap).Height();
}

float Text::PreferredHeight() const {
    return PreferredHeightForWidth(Transform().Size().x);
}

int Text::ResolvedFontSize() const {
    if (!m_BestFit) return m_FontSize;
    Vector2 size = Transform().Size();
    bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    auto fitsAt = [&](int s) {
        const TextLayoutResult& l = CachedLayout(s, wrap ? std::max(size.x, 0.001f) : 0);
        return l.Height() <= size.y + 0.01f && (wrap || l.width <= size.x + 0.01f);
    };
    int lo = std::max(1, m_MinSize), hi = std::max(lo, m_MaxSize);
    if (!fitsAt(lo)) return lo;
    while (lo < hi) {  // the largest size that fits
        int mid = (lo + hi + 1) / 2;
        if (fitsAt(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

TextLayoutResult Text::CurrentLayout() const {
    Rect r = Transform().GetRect();
    bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap;
    const int size = ResolvedFontSize();
    TextLayoutResult l =
        CachedLayout(size, wrap ? WrapWidthFor(size, std::max(r.width, 0.001f)) : 0);
    if (m_VerticalOverflow == VerticalWrapMode::Truncate) {
        // Keep the lines at least half inside the rectangle (always the first).
        size_t keep = 0;
        while (keep < l.lines.size() &&
               (keep == 0 ||
                static_cast<float>(keep) * l.lineStep + l.lineHeight * 0.5f <= r.height + 0.01f))
            ++keep;
        l.lines.resize(keep);
    }
    return l;
}

void Text::PopulateMesh(UiMesh& mesh) {
    if (m_Text.empty()) return;
    TextLayoutResult layout = CurrentLayout();
    if (layout.lines.empty()) return;
    float scale = std::fabs(Transform().LossyScale().y);
    if (scale < 1e-4f) return;
    Rect r = Transform().GetRect();
    int col = static_cast<int>(m_Alignment) % 3, row = static_cast<int>(m_Alignment) / 3;
    float alignX = static_cast<float>(col) * 0.5f, alignY = static_cast<float>(row) * 0.5f;

    int pixelSize = std::max(1, static_cast<int>(std::lround(ResolvedFontSize() * scale)));
    std::vector<std::string> lines;
    float widest = 0;
    for (auto& l : layout.lines) {
        widest = std::max(widest, Fonts::MeasureWidth(l.text, pixelSize, m_FontStyle));
        lines.push_back(l.text);
    }
    int imageWidth = static_cast<int>(std::ceil(std::max(r.width * scale, widest)));
    std::string key = std::to_string(pixelSize) + "|" + std::to_string(imageWidth) + "|" +
                      std::to_string(static_cast<int>(m_FontStyle)) + "|" + std::to_string(alignX) +
                      "|" + std::to_string(m_LineSpacing) + "|";
    for (auto& l : lines) key += l + "\n";
    if (key != m_DrawnKey) {
        m_DrawnKey = key;
        m_Drawn = Fonts::Render(lines, pixelSize, m_FontStyle, alignX, imageWidth, m_LineSpacing);
    }
    if (!m_Drawn) return;

    float w = static_cast<float>(m_Drawn->Width()) / scale;
    float h = static_cast<float>(m_Drawn->Height()) / scale;
    float left = r.x + (r.width - w) * alignX;
    float top = r.yMax() - (r.height - h) * alignY;
    mesh.picture = m_Drawn.get();
    const Color color = DrawColor();
    if (m_OutlineWidth > 0 && m_OutlineColor.a > 0) {
        // The letters again under themselves, shifted around a circle in the outline colour.
        Color outline = m_OutlineColor;
        outline.a *= color.a;
        constexpr int kShifts = 12;
        for (int i = 0; i < kShifts; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kShifts;
            const Vector2 d{std::cos(angle) * m_OutlineWidth, std::sin(angle) * m_OutlineWidth};
            mesh.AddQuad({left + d.x, top - h + d.y}, {left + w + d.x, top + d.y}, {0, 0}, {1, 1},
                         outline);
        }
    }
    mesh.AddQuad({left, top - h}, {left + w, top}, {0, 0}, {1, 1}, color);
}

}  // namespace tessaly
