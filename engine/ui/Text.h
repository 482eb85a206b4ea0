#pragma once
// A text label: size, style, alignment, wrapping, line spacing and best fit, with preferred
// sizes for layout; optionally an outline around the letters, and wrapped lines evened out. Sizes
// are layout units; the drawn picture is made at the screen's pixel size and kept until the text or
// its look changes.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
    TESSALY_COMPONENT(Text, Graphic)

public:
    static void Describe(TypeBuilder<Text>& t);
    uint32_t SystemRoles() const override { return ui_roles::kGraphic | ui_roles::kLayoutElement; }

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { ChangeField(m_Text, std::move(text)); }

    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { ChangeField(m_FontSize, size < 1 ? 1 : size); }
    FontStyle GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(FontStyle s) { ChangeField(m_FontStyle, s); }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { ChangeField(m_Alignment, a); }
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s) { ChangeField(m_LineSpacing, s); }
    HorizontalWrapMode HorizontalOverflow() const { return m_HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { ChangeField(m_HorizontalOverflow, m); }
    VerticalWrapMode VerticalOverflow() const { return m_VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { ChangeField(m_VerticalOverflow, m); }
    bool ResizeTextForBestFit() const { return m_BestFit; }
    void SetResizeTextForBestFit(bool on) { ChangeField(m_BestFit, on); }
    int ResizeTextMinSize() const { return m_MinSize; }
    int ResizeTextMaxSize() const { return m_MaxSize; }
    void SetResizeTextMinSize(int s) { ChangeField(m_MinSize, s); }
    void SetResizeTextMaxSize(int s) { ChangeField(m_MaxSize, s); }
    bool SupportRichText() const { return m_RichText; }
    void SetSupportRichText(bool on) { ChangeField(m_RichText, on); }
    // An outline of width layout units around the letters, drawn in color under them (its
    // alpha times the text's); none while either is zero.
    Color OutlineColor() const { return m_OutlineColor; }
    float OutlineWidth() const { return m_OutlineWidth; }
    void SetOutline(Color color, float width) {
        ChangeField(m_OutlineColor, color);
        ChangeField(m_OutlineWidth, width);
    }
    // A wrapped text breaks into as many lines as it needs, but at the narrowest width that
    // keeps that count: the lines come out about as long as each other, with no word alone.
    bool BalancedLines() const { return m_BalancedLines; }
    void SetBalancedLines(bool on) { ChangeField(m_BalancedLines, on); }

    // The text as drawn: rich-text tags removed when rich text is on.
    std::string DisplayText() const;
    // The widest line, breaking only at "\n".
    float PreferredWidth() const override;
    // The height of all lines, wrapped at the rectangle's width (when wrapping).
    float PreferredHeight() const override;
    float PreferredHeightForWidth(float width) const;
    // The size drawn with: the font size, or the best fit's choice in the rectangle.
    int ResolvedFontSize() const;
    // Lines as drawn in the current rectangle, in layout units at ResolvedFontSize.
    TextLayoutResult CurrentLayout() const;

    void PopulateMesh(UiMesh& mesh) override;
    // The rectangle and, once drawn and unchanged since, the picture hanging out of it.
    std::optional<Rect> LocalDrawBounds() const override;
    bool CoversRectOpaquely() const override { return false; }

protected:
    std::string m_Text;
    int m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    float m_LineSpacing = 1;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 40;
    bool m_RichText = true;
    Color m_OutlineColor = Color::Clear();
    float m_OutlineWidth = 0;
    bool m_BalancedLines = false;

private:
    // Texts measure themselves for layout, for best fit and for drawing, every frame they are
    // asked; what they measured is kept with what it was measured from, so an unchanged text
    // is measured once.
    const std::string& CachedDisplayText() const;
    const TextLayoutResult& CachedLayout(int size, float wrapWidth) const;
    bool HasOutline() const { return m_OutlineWidth > 0 && m_OutlineColor.a > 0; }
    // The width to wrap at: wrapWidth, or the balanced width below it.
    float WrapWidthFor(int size, float wrapWidth) const;
    float WrapWidth(float width) const;

    struct LayoutKey {
        std::string text;
        int size = 0;
        int style = 0;
        float wrap = 0;
        float spacing = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    // Best fit mostly tries one to three sizes, and layout asks for two more; eight keep them.
    static constexpr int kLayoutSlots = 8;
    mutable LayoutKey m_LayoutKeys[kLayoutSlots];
    mutable TextLayoutResult m_Layouts[kLayoutSlots];
    mutable int m_NextSlot = 0;
    mutable LayoutKey m_BalancedKey;
    mutable float m_BalancedWidth = 0;

    mutable std::string m_DisplaySource;  // m_Text as CachedDisplayText last saw it
    mutable bool m_DisplayRich = false;
    mutable bool m_DisplayKnown = false;
    mutable std::string m_Display;

    struct FitKey {
        std::string text;
        int style = 0, minSize = 0, maxSize = 0;
        float spacing = 0;
        bool wrap = false;
        Vector2 size;
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey m_FitKey;
    mutable int m_FitSize = 0;  // 0 until a fit was found

    // What the drawn picture and its quad were made from; while it all stays the same the
    // mesh is the kept quad.
    bool DrawnStateHolds() const;
    void KeepDrawnState();
    // The picture of the lines as they stand, and its quad in local space.
    std::shared_ptr<Sprite> MakePicture(Rect& quad);
    struct DrawnState {
        std::string text;
        bool richText = false, balanced = false, bestFit = false;
        int fontSize = 0, minSize = 0, maxSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float spacing = 0, scale = 0;
        Rect rect;
    };
    DrawnState m_DrawnState;
    bool m_DrawnStateKnown = false;
    Rect m_DrawnQuad;  // local space; empty when nothing is drawn
    std::string m_DrawnKey;
    std::shared_ptr<Sprite> m_Drawn;  // the text's picture at pixel size
};

}  // namespace tessaly
