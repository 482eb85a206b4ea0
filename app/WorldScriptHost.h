#pragma once
// Runs scripts on a world stepped by hand, headless, at 60 frames a second of game time: for
// tests and benchmarks that drive the game in their own process as the player's --script does.

#include <string>

#include "app/ScriptRunner.h"

namespace tessaly {

class World;

class WorldScriptHost final : public ScriptHost {
public:
    explicit WorldScriptHost(World& world) : m_World(world) {}

    bool StepFrame() override;
    void SetPointer(Vector2 screenPos, bool pressed) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    // Draws the frame with the UI's renderer and writes it; false without a renderer.
    bool Screenshot(const std::string& file) override;
    int TargetFrameRate() const override { return 60; }

private:
    World& m_World;
    Vector2 m_Pointer;
    bool m_Pressed = false;
};

}  // namespace tessaly
