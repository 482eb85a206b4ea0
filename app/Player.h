#pragma once
// The desktop player: SDL window (or headless offscreen screen), sound, the frame loop, the
// mouse as the primary pointer, minimise and restore as pause and resume, and scripts.

#include <memory>
#include <string>

#include "app/PlayerOptions.h"
#include "app/ScriptRunner.h"
#include "engine/core/Math.h"

struct SDL_Window;

namespace tessaly {

class DebugWindow;
class Renderer;
class ScreenCapture;
class World;

class Player final : public ScriptHost {
public:
    explicit Player(PlayerOptions options);
    ~Player() override;

    // Runs to the end; the process exit code.
    int Run();

    // --- ScriptHost ---
    bool StepFrame() override;
    void SetPointer(Vector2 screenPos, bool pressed) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    bool Screenshot(const std::string& file) override;
    int TargetFrameRate() const override;
    bool Resize(int width, int height) override;

private:
    bool Start();
    void Shutdown();
    void PumpEvents();
    void ApplyWindowSize();
    void WaitForFrameTime();
    // After a frame: stamps the first one drawn with the first screen open (--first-frame-stamp).
    void NoteFrameShown();

    PlayerOptions m_Options;
    SDL_Window* m_Window = nullptr;
    std::unique_ptr<Renderer> m_Renderer;  // what the UI draws with (may wrap the debug overlay)
    std::unique_ptr<World> m_World;
    std::unique_ptr<ScreenCapture> m_Capture;
    std::unique_ptr<DebugWindow> m_Debug;
    bool m_SdlStarted = false;
    bool m_Quit = false;
    bool m_ScriptDrivesPointer = false;
    long long m_FramesRun = 0;
    Vector2 m_Pointer;
    bool m_PointerPressed = false;
    uint64_t m_LastFrameTicks = 0;
    bool m_FirstFrameStamped = false;
};

}  // namespace tessaly
