// One place that makes every UI component and enum known to templates.

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace tessaly {

// Makes two kinds of entry: component classes by type alone, and enums with a table pairing each
// member's name with its number. The tables are written by hand, so an enumerator added or
// renumbered in its header must be changed here too.
void RegisterUiTypes() {
    RegisterType<Graphic>();
    RegisterType<Image>();
    RegisterType<Text>();
    RegisterType<CanvasGroup>();
    RegisterType<Canvas>();
    RegisterType<CanvasScaler>();
    RegisterType<Selectable>();
    RegisterType<Button>();
    RegisterType<LayoutElement>();
    RegisterType<LayoutGroup>();
    RegisterType<HorizontalOrVerticalLayoutGroup>();
    RegisterType<VerticalLayoutGroup>();
    RegisterType<HorizontalLayoutGroup>();
    RegisterType<GridLayoutGroup>();
    RegisterType<ContentSizeFitter>();
    RegisterType<RectMask2D>();
    RegisterType<ScrollRect>();
    RegisterType<EventTrigger>();
    // Camera is declared under engine/render, not engine/ui, yet it is registered by this call
    // along with the UI components.
    RegisterType<Camera>();

    // In this table and those below, the text is the name under which the number is registered, so
    // "Sliced" stands for 1. Renaming an entry affects data that uses the old name.
    RegisterEnum<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    RegisterEnum<FillMethod>(
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    // The numbers run row by row, three columns to a row: value = row * 3 + column. MiddleRight is
    // row 1, column 2, so 1 * 3 + 2 = 5.
    RegisterEnum<TextAnchor>({{"UpperLeft", 0},
                              {"UpperCenter", 1},
                              {"UpperRight", 2},
                              {"MiddleLeft", 3},
                              {"MiddleCenter", 4},
                              {"MiddleRight", 5},
                              {"LowerLeft", 6},
                              {"LowerCenter", 7},
                              {"LowerRight", 8}});
    // The values combine as bits: Bold 1 plus Italic 2 gives BoldAndItalic 3.
    RegisterEnum<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    RegisterEnum<HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
    // "Overflow" is 1 here and in HorizontalWrapMode, but each table belongs to its own enum type,
    // so names may recur between them.
    RegisterEnum<VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
    RegisterEnum<ScaleMode>(
        {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2}});
    RegisterEnum<ScreenMatchMode>({{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    RegisterEnum<Transition>({{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}, {"Animation", 3}});
    RegisterEnum<FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    // Two columns to a row here, so the numbers differ from TextAnchor's: LowerLeft is 2 here and
    // 6 there, UpperRight 1 here and 2 there.
    RegisterEnum<GridCorner>(
        {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    RegisterEnum<GridAxis>({{"Horizontal", 0}, {"Vertical", 1}});
    RegisterEnum<GridConstraint>({{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    RegisterEnum<MovementType>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    // The numbers do not follow the order of events in a drag: Drag is 5, while
    // InitializePotentialDrag is 12 and BeginDrag 13. Code that needs that order cannot compare
    // the values.
    RegisterEnum<EventTriggerType>({{"PointerEnter", 0},
                                    {"PointerExit", 1},
                                    {"PointerDown", 2},
                                    {"PointerUp", 3},
                                    {"PointerClick", 4},
                                    {"Drag", 5},
                                    {"Drop", 6},
                                    {"Scroll", 7},
                                    {"UpdateSelected", 8},
                                    {"Select", 9},
                                    {"Deselect", 10},
                                    {"Move", 11},
                                    {"InitializePotentialDrag", 12},
                                    {"BeginDrag", 13},
                                    {"EndDrag", 14},
                                    {"Submit", 15},
                                    {"Cancel", 16}});
}

}  // namespace tessaly
