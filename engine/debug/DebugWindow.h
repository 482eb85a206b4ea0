#pragma once
// The immediate-mode debug window (Dear ImGui on the SDL renderer). Debug tools register
// panels, callbacks that draw ImGui widgets once per drawn frame, at any time, window or not;
// they are drawn only while a DebugWindow is initialised (the player's --debug with a window).
//
// Per frame: ProcessEvent for each SDL event, BeginFrame before the game draws, Render after
// the game drew and before the picture is presented.

#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace tessaly {

class DebugWindow {
public:
    using Panel = std::function<void()>;
    using PanelId = int;

    // Panels are drawn in the order they were added.
    static PanelId AddPanel(std::string name, Panel draw);
    static void RemovePanel(PanelId id);
    static size_t PanelCount();
    // The window made by Init, or nullptr.
    static DebugWindow* Active();

    DebugWindow() = default;
    ~DebugWindow();
    DebugWindow(const DebugWindow&) = delete;
    DebugWindow& operator=(const DebugWindow&) = delete;

    bool Init(SDL_Window* window, SDL_Renderer* renderer);
    void Shutdown();
    bool Initialised() const { return m_Initialised; }

    // true when the debug window takes the event (the game should not see it).
    bool ProcessEvent(const SDL_Event& event);
    // Whether the pointer is over a debug window right now.
    bool WantsPointer() const;
    void BeginFrame();
    void Render();

private:
    void DrawOverview();

    bool m_Initialised = false;
    bool m_InFrame = false;
    SDL_Renderer* m_Renderer = nullptr;
};

}  // namespace tessaly
