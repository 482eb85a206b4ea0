#pragma once
// A picture (or a plain colour when it has none) drawn in its rectangle: whole (Simple), as a
// nine-slice from the picture's border (Sliced), or cut by a fill amount (Filled).

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

// Tiled draws as Sliced here; no picture of the game repeats.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins by method; m_FillOrigin holds the number.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic, public ILayoutElement {
    TESSALY_COMPONENT(Image, Graphic)

public:
    static void Describe(TypeBuilder<Image>& t);
    uint32_t SystemRoles() const override { return ui_roles::kGraphic | ui_roles::kLayoutElement; }

    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { ChangeField(m_Sprite, std::move(s)); }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float f) { m_FillAmount = math::Clamp01(f); }

    ImageType Type() const { return m_Type; }
    void SetType(ImageType t) { ChangeField(m_Type, t); }
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool on) { m_FillClockwise = on; }
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool on) { m_FillCenter = on; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }

    // Sizes the rectangle to the picture's pixels (one pixel to a layout unit) and collapses
    // its anchors to anchorMin. Nothing without a picture.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) override;
    bool CoversRectOpaquely() const override;

    // Layout: the picture's size (the border's for nine-slices).
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    std::shared_ptr<Sprite> m_Sprite;
    ImageType m_Type = ImageType::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    int m_FillOrigin = 0;

private:
    Rect DrawingRect() const;  // the rectangle, narrowed to the picture's aspect when asked
    void AddSimple(UiMesh& mesh, Rect r, Color c) const;
    void AddSliced(UiMesh& mesh, Rect r, Color c) const;
    void AddFilled(UiMesh& mesh, Rect r, Color c) const;
};

}  // namespace tessaly
