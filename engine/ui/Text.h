#pragma once
// A text label.

#include <string>

#include "engine/ui/Graphic.h"

namespace tessaly {

class Text : public Graphic {
    TESSALY_COMPONENT(Text, Graphic)

public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

protected:
    std::string m_Text;
};

}  // namespace tessaly
