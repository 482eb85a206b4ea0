/*
 * Hosts the Dear ImGui overlay and the registry of panels drawn in it. The registry is static and
 * separate from any window, so panels can come and go before Init or after Shutdown. Init makes
 * one window active at a time; each frame then runs from BeginFrame, which builds the widgets, to
 * Render, which draws them. The m_InFrame flag pairs these two, so a repeated or unmatched call
 * does nothing.
 */
#include "engine/debug/DebugWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace tessaly {
namespace {

struct PanelEntry {
    DebugWindow::PanelId id;
    std::string name;
    DebugWindow::Panel draw;
    bool shown = true;
};

// A function-local static is built on first use, so AddPanel works even from another file's static
// initialisers.
std::vector<PanelEntry>& Panels() {
    static std::vector<PanelEntry> panels;
    return panels;
}
DebugWindow::PanelId g_NextPanel = 0;
DebugWindow* g_Active = nullptr;

}  // namespace

DebugWindow::PanelId DebugWindow::AddPanel(std::string name, Panel draw) {
    PanelId id = ++g_NextPanel;
    Panels().push_back({id, std::move(name), std::move(draw), true});
    return id;
}

void DebugWindow::RemovePanel(PanelId id) {
    std::erase_if(Panels(), [id](const PanelEntry& p) { return p.id == id; });
}

size_t DebugWindow::PanelCount() {
    return Panels().size();
}

DebugWindow* DebugWindow::Active() {
    return g_Active;
}

DebugWindow::~DebugWindow() {
    Shutdown();
}

bool DebugWindow::Init(SDL_Window* window, SDL_Renderer* renderer) {
    if (m_Initialised) return true;
    // Only one window can be active, so a second one is refused until the first shuts down.
    if (!window || !renderer || g_Active) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini dropped in the working directory
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
        Log::Error("Debug: the debug window could not start");
        ImGui::DestroyContext();
        return false;
    }
    m_Renderer = renderer;
    m_Initialised = true;
    g_Active = this;
    return true;
}

void DebugWindow::Shutdown() {
    if (!m_Initialised) return;
    // Closes a frame left open between BeginFrame and Render. The backends then go before the
    // context, because they keep their data in it.
    if (m_InFrame) ImGui::EndFrame();
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    m_Initialised = m_InFrame = false;
    m_Renderer = nullptr;
    if (g_Active == this) g_Active = nullptr;
}

bool DebugWindow::ProcessEvent(const SDL_Event& event) {
    if (!m_Initialised) return false;
    // ImGui sees every event, even those the game also gets. Its capture flags are worked out in
    // NewFrame, so the answer below reflects the latest frame begun.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

bool DebugWindow::WantsPointer() const {
    return m_Initialised && ImGui::GetIO().WantCaptureMouse;
}

void DebugWindow::BeginFrame() {
    if (!m_Initialised || m_InFrame) return;
    // The backends go first: they supply the display size, elapsed time and input that
    // ImGui::NewFrame reads.
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m_InFrame = true;
    DrawOverview();
    // A panel may add or remove panels while drawing.
    std::vector<PanelEntry> snapshot = Panels();
    for (const PanelEntry& p : snapshot)
        if (p.shown && p.draw) p.draw();
}

void DebugWindow::Render() {
    if (!m_Initialised || !m_InFrame) return;
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    m_InFrame = false;
}

void DebugWindow::DrawOverview() {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Tessaly debug")) {
        ImGui::Text("%.0f fps  frame %llu", static_cast<double>(ImGui::GetIO().Framerate),
                    static_cast<unsigned long long>(Time::FrameCount()));
        ImGui::Text("time %.2f s (scale %.2f), objects %zu", Time::GameTime(),
                    static_cast<double>(Time::TimeScale()), Object::LiveCount());
        // Iterates by reference, because the checkbox writes the shown flag straight into the
        // registry.
        for (PanelEntry& p : Panels()) ImGui::Checkbox(p.name.c_str(), &p.shown);
    }
    // ImGui requires End even when Begin returned false for a collapsed window.
    ImGui::End();
}

}  // namespace tessaly
