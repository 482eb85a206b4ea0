#pragma once
// A picture (or a plain colour when it has none) drawn in its rectangle.

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace tessaly {

class Image : public Graphic {
    TESSALY_COMPONENT(Image, Graphic)

public:
    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { m_Sprite = std::move(s); }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float f) { m_FillAmount = math::Clamp01(f); }

protected:
    std::shared_ptr<Sprite> m_Sprite;
    float m_FillAmount = 1;
};

}  // namespace tessaly
