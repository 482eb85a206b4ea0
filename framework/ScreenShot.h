#pragma once
// A development button "Shot" in the debug window: a press hides it, captures the screen one
// frame later into "<ticks of the time of day>.png" in the data folder, and shows it again
// 0.1 s of game time after the press.

#include <string>

#include "engine/core/Component.h"

namespace tessaly {

class ScreenShot : public Component {
    TESSALY_COMPONENT(ScreenShot, Component)

public:
    ~ScreenShot() override;
    // What a press of the button does.
    void Shot();
    // The file a capture now would write: the local time of day in 100 ns ticks, ".png".
    static std::string FileNameNow();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    int m_Panel = 0;
};

}  // namespace tessaly
