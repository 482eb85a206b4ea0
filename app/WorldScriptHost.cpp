/*
 * Steps a world by hand for scripts: a pointer set here is only stored, then fed to the input
 * before each 1/60 second step, and it repeats every frame until changed. Screenshots draw on
 * demand through the UI's renderer.
 */
#include "app/WorldScriptHost.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace tessaly {

bool WorldScriptHost::StepFrame() {
    Input::FeedPointer(m_Pointer, m_Pressed);
    m_World.Step(1.0 / 60.0);
    return true;
}

void WorldScriptHost::SetPointer(Vector2 screenPos, bool pressed) {
    m_Pointer = screenPos;
    m_Pressed = pressed;
}

int WorldScriptHost::ScreenWidth() const {
    return Screen::Width();
}

int WorldScriptHost::ScreenHeight() const {
    return Screen::Height();
}

bool WorldScriptHost::Screenshot(const std::string& file) {
    Renderer* renderer = UiSystem::GetRenderer();
    if (!renderer) return false;
    UiSystem::EnsureFrameDrawn();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // A failed read ends the expression early, so no file is written.
    return renderer->ReadPixels(rgba, w, h) &&
           ScreenCapture::WriteImage(ScreenCapture::ResolvePath(file), rgba, w, h);
}

}  // namespace tessaly
